#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

/** A typed weak object pointer. */
template <class T>
struct TWeakObjectPtr
{
	using ElementType = T;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object) : WeakPtr(static_cast<const T*>(Object)) {}
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TObjectPtr<U>& Object) : WeakPtr(static_cast<const T*>(Object.Get())) {}
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : WeakPtr(Other.GetWeakPtr()) {}

	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object) { WeakPtr = static_cast<const T*>(Object); return *this; }

	T* Get(bool bEvenIfGarbage = false) const { return static_cast<T*>(WeakPtr.Get(bEvenIfGarbage)); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	bool IsValid(bool bEvenIfGarbage = false) const { return WeakPtr.IsValid(bEvenIfGarbage); }
	bool IsStale(bool bIncludingGarbage = true) const { return WeakPtr.IsStale(bIncludingGarbage); }
	bool IsExplicitlyNull() const { return WeakPtr.IsExplicitlyNull(); }
	explicit operator bool() const { return IsValid(); }
	void Reset() { WeakPtr.Reset(); }
	const FWeakObjectPtr& GetWeakPtr() const { return WeakPtr; }

	bool operator==(const TWeakObjectPtr& Other) const { return WeakPtr == Other.WeakPtr; }
	bool operator!=(const TWeakObjectPtr& Other) const { return WeakPtr != Other.WeakPtr; }
	bool operator==(const T* Other) const { return Get(true) == Other; }
	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.WeakPtr); }
	friend FArchive& operator<<(FArchive& Ar, TWeakObjectPtr& Ptr) { return Ar << Ptr.WeakPtr; }

private:
	FWeakObjectPtr WeakPtr;
};

template <class T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
