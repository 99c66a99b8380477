#pragma once

#include "CoreMinimal.h"
#include <type_traits>

template <typename T>
class TObjectPtr;

template <typename T>
inline constexpr bool TIsTObjectPtr_V = false;
template <typename T>
inline constexpr bool TIsTObjectPtr_V<TObjectPtr<T>> = true;
template <typename T>
inline constexpr bool TIsTObjectPtr_V<const TObjectPtr<T>> = true;

namespace UE::CoreUObject::Private
{
	/** A pointer that compares with a T*: a raw pointer of a related type as it is... */
	template <typename T, typename U, typename = std::enable_if_t<std::is_pointer_v<std::common_type_t<const T*, U>>>>
	FORCEINLINE std::common_type_t<const T*, U> CoerceToPointer(const U& Other)
	{
		return Other;
	}

	/** ...and a smart pointer (other than TObjectPtr) through its Get. */
	template <typename T, typename U, typename = std::enable_if_t<!TIsTObjectPtr_V<U>>>
	FORCEINLINE auto CoerceToPointer(const U& Other) -> decltype(Other.Get())
	{
		return Other.Get();
	}
}

/** A reflected reference to an object, as the engine's TObjectPtr; behaves as a raw pointer. */
template <typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	// Written out, as the engine writes them (its pointers tell the incremental garbage collector of each copy): so
	// they are no noexcept members, nor are the copies of the types that hold a TObjectPtr.
	TObjectPtr() {}
	TObjectPtr(TObjectPtr<T>&& Other) : Ptr(Other.Ptr) {}
	TObjectPtr(const TObjectPtr<T>& Other) : Ptr(Other.Ptr) {}
	FORCEINLINE TObjectPtr(TYPE_OF_NULLPTR) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	FORCEINLINE TObjectPtr(const TObjectPtr<U>& Other) : Ptr(Other.Get())
	{
	}
	/** From anything that converts to a T*: a raw pointer to T or to a class derived from it. */
	template <typename U, typename = std::enable_if_t<!TIsTObjectPtr_V<std::decay_t<U>> && std::is_convertible_v<U, T*>>>
	FORCEINLINE TObjectPtr(const U& Object) : Ptr(Object)
	{
	}

	TObjectPtr<T>& operator=(TObjectPtr<T>&& Other)
	{
		Ptr = Other.Ptr;
		return *this;
	}
	TObjectPtr<T>& operator=(const TObjectPtr<T>& Other)
	{
		Ptr = Other.Ptr;
		return *this;
	}
	FORCEINLINE TObjectPtr<T>& operator=(TYPE_OF_NULLPTR)
	{
		Ptr = nullptr;
		return *this;
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	FORCEINLINE TObjectPtr<T>& operator=(const TObjectPtr<U>& Other)
	{
		Ptr = Other.Get();
		return *this;
	}
	template <typename U, typename = std::enable_if_t<!TIsTObjectPtr_V<std::decay_t<U>> && std::is_convertible_v<U, T*>>>
	FORCEINLINE TObjectPtr<T>& operator=(U&& Object)
	{
		Ptr = Object;
		return *this;
	}

	template <typename U, typename Base = std::common_type_t<T*, U*>>
	FORCEINLINE bool operator==(const TObjectPtr<U>& Other) const
	{
		return Ptr == Other.Get();
	}
	FORCEINLINE bool operator==(TYPE_OF_NULLPTR) const { return Ptr == nullptr; }
	/** Against a pointer of a related type, or a smart pointer to one. */
	template <typename U, typename = decltype(UE::CoreUObject::Private::CoerceToPointer<T>(std::declval<const U&>()) == std::declval<const T*>())>
	FORCEINLINE bool operator==(const U& Other) const
	{
		return Ptr == UE::CoreUObject::Private::CoerceToPointer<T>(Other);
	}

	FORCEINLINE T* Get() const { return Ptr; }
	FORCEINLINE operator T*() const { return Ptr; }
	FORCEINLINE T* operator->() const { return Ptr; }
	FORCEINLINE T& operator*() const { return *Ptr; }
	FORCEINLINE bool operator!() const { return Ptr == nullptr; }
	explicit FORCEINLINE operator bool() const { return Ptr != nullptr; }

	friend uint32 GetTypeHash(const TObjectPtr& P) { return GetTypeHash(static_cast<const void*>(P.Ptr)); }

private:
	T* Ptr = nullptr;
};

template <typename T>
FORCEINLINE T* ToRawPtr(const TObjectPtr<T>& Ptr) { return Ptr.Get(); }
template <typename T>
FORCEINLINE T* ToRawPtr(T* Ptr) { return Ptr; }
