#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/UnrealTemplate.h"

struct FNotThreadSafeDelegateMode;
template <typename ThreadSafetyMode> class TDelegateBase;
template <typename UserPolicy> class TMulticastDelegateBase;

// The policy the delegates use unless given another: what a binding, a delegate and a multicast delegate derive from.
struct FDefaultDelegateUserPolicy
{
	using FDelegateInstanceExtras = IDelegateInstance;
	using FThreadSafetyMode = FNotThreadSafeDelegateMode;
	using FDelegateExtras = TDelegateBase<FThreadSafetyMode>;
	using FMulticastDelegateExtras = TMulticastDelegateBase<FDefaultDelegateUserPolicy>;
};

// What a single-cast delegate is apart from its signature: the binding it owns, if any.
template <typename ThreadSafetyMode>
class TDelegateBase
{
	template <typename>
	friend class TMulticastDelegateBase;

protected:
	explicit TDelegateBase() = default;

public:
	~TDelegateBase() { Unbind(); }
	TDelegateBase(TDelegateBase&& Other) : DelegateInstance(Exchange(Other.DelegateInstance, nullptr)) {}
	TDelegateBase& operator=(TDelegateBase&& Other)
	{
		if (this != &Other)
		{
			Unbind();
			DelegateInstance = Exchange(Other.DelegateInstance, nullptr);
		}
		return *this;
	}

	FORCEINLINE void Unbind()
	{
		delete DelegateInstance;
		DelegateInstance = nullptr;
	}
	FORCEINLINE bool IsBound() const { return DelegateInstance && DelegateInstance->IsSafeToExecute(); }
	FORCEINLINE bool IsBoundToObject(const void* InUserObject) const
	{
		return InUserObject && DelegateInstance && DelegateInstance->HasSameObject(InUserObject);
	}
	FORCEINLINE FDelegateHandle GetHandle() const { return DelegateInstance ? DelegateInstance->GetHandle() : FDelegateHandle{}; }

protected:
	FORCEINLINE IDelegateInstance* GetDelegateInstanceProtected() const { return DelegateInstance; }
	// Takes ownership of a new binding in place of the one held.
	void SetDelegateInstance(IDelegateInstance* NewInstance)
	{
		Unbind();
		DelegateInstance = NewInstance;
	}

private:
	IDelegateInstance* DelegateInstance = nullptr;
};
