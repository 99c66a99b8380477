#pragma once

#include "HAL/Platform.h"
#include <type_traits>
#include <utility>

template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	static_assert(!std::is_const_v<std::remove_reference_t<T>>, "MoveTemp of a const object");
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj)
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE T CopyTemp(const T& Val)
{
	return Val;
}

template <typename T>
FORCEINLINE T&& Forward(std::remove_reference_t<T>& Obj)
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE T&& Forward(std::remove_reference_t<T>&& Obj)
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE void Swap(T& A, T& B)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

template <typename T, typename U = T>
FORCEINLINE T Exchange(T& Obj, U&& NewValue)
{
	return std::exchange(Obj, std::forward<U>(NewValue));
}
// Only declared: the count is read from the size of its result type, so it works in constant expressions.
#define UE_ARRAY_COUNT(array) (sizeof(UEArrayCountHelper(array)) - 1)
#ifdef __clang__
template <typename T>
	requires(__is_array(T))
auto UEArrayCountHelper(T& t) -> char (&)[sizeof(t) / sizeof(t[0]) + 1];
#else
template <typename T, uint32 N> char (&UEArrayCountHelper(const T (&)[N]))[N + 1];
#endif
// Engine classes that must not be copied derive from this.
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;

private:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

// Wraps a pointer so that sorting an array of pointers compares the pointees, as the engine's sorts do.
template <typename T>
struct TDereferenceWrapper
{
	template <typename PredType>
	static bool Less(const PredType& Pred, const T& A, const T& B) { return Pred(A, B); }
};

template <typename T>
struct TDereferenceWrapper<T*>
{
	template <typename PredType>
	static bool Less(const PredType& Pred, T* A, T* B) { return Pred(*A, *B); }
};

template <typename T = void>
struct TLess
{
	bool operator()(const T& A, const T& B) const { return A < B; }
};

template <>
struct TLess<void>
{
	template <typename T, typename U>
	bool operator()(const T& A, const U& B) const { return A < B; }
};

template <typename T = void>
struct TGreater
{
	bool operator()(const T& A, const T& B) const { return B < A; }
};
