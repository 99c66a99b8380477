#pragma once

#include "CoreMinimal.h"
#include <cstddef>
#include <type_traits>

/** A reflected reference to an object, as the engine's TObjectPtr; behaves as a raw pointer. */
template <typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* InPtr) : Ptr(InPtr) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : Ptr(Other.Get()) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(U* InPtr) : Ptr(InPtr) {}

	TObjectPtr& operator=(T* InPtr) { Ptr = InPtr; return *this; }
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr& operator=(const TObjectPtr<U>& Other) { Ptr = Other.Get(); return *this; }
	TObjectPtr& operator=(std::nullptr_t) { Ptr = nullptr; return *this; }

	FORCEINLINE T* Get() const { return Ptr; }
	FORCEINLINE operator T*() const { return Ptr; }
	FORCEINLINE T* operator->() const { return Ptr; }
	FORCEINLINE T& operator*() const { return *Ptr; }

	template <typename U>
	bool operator==(const TObjectPtr<U>& Other) const { return Ptr == Other.Get(); }
	template <typename U>
	bool operator==(U* Other) const { return Ptr == Other; }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }

	friend uint32 GetTypeHash(const TObjectPtr& P) { return GetTypeHash(static_cast<const void*>(P.Ptr)); }

private:
	T* Ptr = nullptr;
};

template <typename T>
FORCEINLINE T* ToRawPtr(const TObjectPtr<T>& Ptr) { return Ptr.Get(); }
template <typename T>
FORCEINLINE T* ToRawPtr(T* Ptr) { return Ptr; }
