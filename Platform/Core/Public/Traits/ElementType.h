#pragma once

#include "HAL/Platform.h"
#include <type_traits>

namespace UE::Core::Private::ElementType
{
	// A type without a member ElementType has no element type: naming one is then an error where it is used.
	template <typename T, typename = void>
	struct TImpl
	{
	};

	template <typename T>
	struct TImpl<T, std::void_t<typename T::ElementType>>
	{
		using Type = typename T::ElementType;
	};
}

/** The element type of a container (its member ElementType) or of a C array; references and const are looked through. */
template <typename T>
struct TElementType : UE::Core::Private::ElementType::TImpl<T>
{
};

template <typename T> struct TElementType<T&> : TElementType<T> {};
template <typename T> struct TElementType<T&&> : TElementType<T> {};
template <typename T> struct TElementType<const T> : TElementType<T> {};
template <typename T, size_t N> struct TElementType<T[N]> { using Type = T; };
template <typename T, size_t N> struct TElementType<const T[N]> { using Type = T; };

template <typename T>
using TElementType_T = typename TElementType<T>::Type;
