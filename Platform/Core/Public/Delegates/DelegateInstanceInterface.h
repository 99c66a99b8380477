#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"

// The type of a pointer to a member function of Class with signature FuncType, const or not.
template <bool Const, typename Class, typename FuncType>
struct TMemFunPtrType;

template <typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<false, Class, RetType(ArgTypes...)>
{
	typedef RetType (Class::*Type)(ArgTypes...);
};

template <typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<true, Class, RetType(ArgTypes...)>
{
	typedef RetType (Class::*Type)(ArgTypes...) const;
};

// A binding of a delegate of one signature: what the delegates call through.
template <typename FuncType, typename UserPolicy>
struct IBaseDelegateInstance;

template <typename RetType, typename... ArgTypes, typename UserPolicy>
struct IBaseDelegateInstance<RetType(ArgTypes...), UserPolicy> : public UserPolicy::FDelegateInstanceExtras
{
	virtual RetType Execute(ArgTypes...) const = 0;
	// Calls the binding when the object it is bound to is alive; says whether it did.
	virtual bool ExecuteIfSafe(ArgTypes...) const = 0;
	// A new binding to the same callable and object, under the same handle, owned by the caller.
	virtual IBaseDelegateInstance* Clone() const = 0;
};
