#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateInstanceInterface.h"
#include "Templates/Function.h"

namespace UE::Delegates::Private
{
	// Every kind of binding in one form: the call (with the payload and the object already bound into it), the
	// object it is bound to (for RemoveAll and IsBoundToObject), and a test of that object's life, empty for a
	// binding that does not track one. Each binding gets a new handle; its copies keep it.
	template <typename FuncType, typename UserPolicy>
	class TCallDelegateInstance;

	template <typename RetValType, typename... ParamTypes, typename UserPolicy>
	class TCallDelegateInstance<RetValType(ParamTypes...), UserPolicy> final
		: public IBaseDelegateInstance<RetValType(ParamTypes...), UserPolicy>
	{
	public:
		TCallDelegateInstance(TFunction<RetValType(ParamTypes...)> InCall, const void* InUserObject, TFunction<bool()> InIsAlive)
			: Call(MoveTemp(InCall))
			, IsAlive(MoveTemp(InIsAlive))
			, UserObject(InUserObject)
			, Handle(FDelegateHandle::GenerateNewHandle)
		{
		}

		bool HasSameObject(const void* InUserObject) const override { return UserObject && UserObject == InUserObject; }
		bool IsSafeToExecute() const override { return !IsAlive || IsAlive(); }
		FDelegateHandle GetHandle() const override { return Handle; }

		RetValType Execute(ParamTypes... Params) const override { return Call(Forward<ParamTypes>(Params)...); }
		bool ExecuteIfSafe(ParamTypes... Params) const override
		{
			if (!IsSafeToExecute())
			{
				return false;
			}
			Call(Forward<ParamTypes>(Params)...);
			return true;
		}
		IBaseDelegateInstance<RetValType(ParamTypes...), UserPolicy>* Clone() const override { return new TCallDelegateInstance(*this); }

	private:
		TFunction<RetValType(ParamTypes...)> Call;
		TFunction<bool()> IsAlive;
		const void* UserObject;
		FDelegateHandle Handle;
	};
}
