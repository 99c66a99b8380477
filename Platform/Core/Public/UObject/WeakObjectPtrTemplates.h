#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

/** A typed weak object pointer. */
template <class T, class TWeakObjectPtrBase>
struct TWeakObjectPtr
{
	template <class, class>
	friend struct TWeakObjectPtr;

	using ElementType = T;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(const TWeakObjectPtr&) = default;
	TWeakObjectPtr& operator=(const TWeakObjectPtr&) = default;
	FORCEINLINE TWeakObjectPtr(TYPE_OF_NULLPTR) {}
	/** From anything that converts to a T*: a raw pointer, or a TObjectPtr. */
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U, T*>>>
	FORCEINLINE TWeakObjectPtr(U Object) : WeakPtr(static_cast<const UObject*>(static_cast<T*>(Object)))
	{
	}
	template <typename OtherT, typename = std::enable_if_t<std::is_convertible_v<OtherT*, T*>>>
	FORCEINLINE TWeakObjectPtr(const TWeakObjectPtr<OtherT, TWeakObjectPtrBase>& Other) : WeakPtr(Other.WeakPtr)
	{
	}

	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	FORCEINLINE TWeakObjectPtr& operator=(U* Object)
	{
		T* TempObject = Object;
		WeakPtr = TempObject;
		return *this;
	}
	template <typename OtherT, typename = std::enable_if_t<std::is_convertible_v<OtherT*, T*>>>
	FORCEINLINE TWeakObjectPtr& operator=(const TWeakObjectPtr<OtherT, TWeakObjectPtrBase>& Other)
	{
		WeakPtr = Other.WeakPtr;
		return *this;
	}

	/** The object, or null when it is gone (or removed, unless bEvenIfPendingKill). */
	FORCEINLINE T* Get(bool bEvenIfPendingKill) const { return static_cast<T*>(WeakPtr.Get(bEvenIfPendingKill)); }
	FORCEINLINE T* Get() const { return static_cast<T*>(WeakPtr.Get()); }
	FORCEINLINE T* operator->() const { return Get(); }
	FORCEINLINE T& operator*() const { return *Get(); }
	bool IsValid(bool bEvenIfGarbage = false) const { return WeakPtr.IsValid(bEvenIfGarbage); }
	bool IsStale(bool bIncludingGarbage = true) const { return WeakPtr.IsStale(bIncludingGarbage); }
	bool IsExplicitlyNull() const { return WeakPtr.IsExplicitlyNull(); }
	// Resolving a weak pointer costs a lookup: test it with IsValid(), or Get() it once and test the result.
	explicit operator bool() const = delete;
	FORCEINLINE void Reset() { WeakPtr.Reset(); }

	/** Same object slot and serial number: a pointer to a destroyed object equals only pointers to that object. */
	template <typename RhsT, typename = decltype((T*)nullptr == (RhsT*)nullptr)>
	bool operator==(const TWeakObjectPtr<RhsT, TWeakObjectPtrBase>& Rhs) const
	{
		return WeakPtr == Rhs.WeakPtr;
	}
	template <typename RhsT, typename = decltype((T*)nullptr == (RhsT*)nullptr)>
	bool operator==(const RhsT* Rhs) const
	{
		return WeakPtr == TWeakObjectPtrBase(Rhs);
	}
	bool operator==(TYPE_OF_NULLPTR) const { return !IsValid(); }
	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.WeakPtr); }
	friend FArchive& operator<<(FArchive& Ar, TWeakObjectPtr& Ptr) { return Ar << Ptr.WeakPtr; }

private:
	TWeakObjectPtrBase WeakPtr;
};

template <class T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
