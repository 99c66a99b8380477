#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/DelegateBase.h"

// What a multicast delegate is apart from its signature: the list of its bindings, called from the last added to
// the first. While a broadcast runs, a binding removed is only taken out of the list, and freed once the broadcast
// ends (the binding running may be the one removed); one added is not called until the next broadcast.
template <typename UserPolicy>
class TMulticastDelegateBase
{
protected:
	using UnicastDelegateType = typename UserPolicy::FDelegateExtras;
	using InvocationListType = TArray<UnicastDelegateType>;

public:
	void Clear()
	{
		for (UnicastDelegateType& DelegateBase : InvocationList)
		{
			Release(DelegateBase);
		}
		CompactInvocationList();
	}
	inline bool IsBound() const
	{
		return InvocationList.ContainsByPredicate([](const UnicastDelegateType& DelegateBase) { return DelegateBase.IsBound(); });
	}
	inline bool IsBoundToObject(const void* InUserObject) const
	{
		return InvocationList.ContainsByPredicate([InUserObject](const UnicastDelegateType& DelegateBase) { return DelegateBase.IsBoundToObject(InUserObject); });
	}
	int32 RemoveAll(const void* InUserObject)
	{
		int32 Removed = 0;
		for (UnicastDelegateType& DelegateBase : InvocationList)
		{
			if (DelegateBase.IsBoundToObject(InUserObject))
			{
				Release(DelegateBase);
				++Removed;
			}
		}
		CompactInvocationList();
		return Removed;
	}

protected:
	TMulticastDelegateBase() = default;
	TMulticastDelegateBase(TMulticastDelegateBase&&) = default;
	TMulticastDelegateBase& operator=(TMulticastDelegateBase&&) = default;

	// Copies each binding of Other (bindings of the signature DelegateInstanceInterfaceType) in place of this list.
	template <typename DelegateInstanceInterfaceType>
	void CopyFrom(const TMulticastDelegateBase& Other)
	{
		if (&Other == this)
		{
			return;
		}
		Clear();
		for (const UnicastDelegateType& DelegateBase : Other.InvocationList)
		{
			if (const IDelegateInstance* Instance = DelegateBase.GetDelegateInstanceProtected())
			{
				UnicastDelegateType Copy;
				Copy.SetDelegateInstance(static_cast<const DelegateInstanceInterfaceType*>(Instance)->Clone());
				InvocationList.Emplace(MoveTemp(Copy));
			}
		}
	}

	template <typename DelegateInstanceInterfaceType, typename... ParamTypes>
	void Broadcast(ParamTypes... Params) const
	{
		++InvocationListLockCount;
		for (int32 InvocationListIndex = InvocationList.Num() - 1; InvocationListIndex >= 0; --InvocationListIndex)
		{
			if (const IDelegateInstance* Instance = InvocationList[InvocationListIndex].GetDelegateInstanceProtected())
			{
				static_cast<const DelegateInstanceInterfaceType*>(Instance)->ExecuteIfSafe(Params...);
			}
		}
		--InvocationListLockCount;
		const_cast<TMulticastDelegateBase*>(this)->CompactInvocationList();
	}

	template <typename NewDelegateType>
	inline FDelegateHandle AddDelegateInstance(NewDelegateType&& NewDelegateBaseRef)
	{
		FDelegateHandle Result;
		if (NewDelegateBaseRef.IsBound())
		{
			Result = NewDelegateBaseRef.GetHandle();
			InvocationList.Emplace(Forward<NewDelegateType>(NewDelegateBaseRef));
		}
		return Result;
	}

	bool RemoveDelegateInstance(FDelegateHandle Handle)
	{
		for (UnicastDelegateType& DelegateBase : InvocationList)
		{
			const IDelegateInstance* Instance = DelegateBase.GetDelegateInstanceProtected();
			if (Instance && Instance->GetHandle() == Handle)
			{
				Release(DelegateBase);
				CompactInvocationList();
				// Each binding has a handle of its own.
				return true;
			}
		}
		return false;
	}

private:
	// Takes a binding out of the list; during a broadcast it is kept alive until the broadcast ends.
	void Release(UnicastDelegateType& DelegateBase)
	{
		if (InvocationListLockCount > 0)
		{
			Released.Emplace(MoveTemp(DelegateBase));
		}
		else
		{
			DelegateBase.Unbind();
		}
	}
	void CompactInvocationList()
	{
		if (InvocationListLockCount == 0)
		{
			InvocationList.RemoveAll([](const UnicastDelegateType& DelegateBase) { return DelegateBase.GetDelegateInstanceProtected() == nullptr; });
			Released.Empty();
		}
	}

	InvocationListType InvocationList;
	InvocationListType Released;
	mutable int32 InvocationListLockCount = 0;
};
