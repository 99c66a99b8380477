#pragma once

#include "CoreTypes.h"
#include <type_traits>

namespace UE::Core::Private
{
	// A small plain value, or any number, is passed by value; anything else by const reference.
	template <typename T>
	inline constexpr bool bPassedByValue =
		(sizeof(T) <= sizeof(void*) && std::is_trivial_v<T> && std::is_standard_layout_v<T>) || std::is_arithmetic_v<T>;

	template <typename T, bool bByValue = bPassedByValue<T>>
	struct TParameterTypes
	{
		using FParam = const T&;
		using FConstPointer = const T&;
	};
	template <typename T>
	struct TParameterTypes<T, true>
	{
		using FParam = const T;
		using FConstPointer = const T;
	};
	// A pointer is taken as it is, or as a pointer to const: a map of T* is searched with a const T* too.
	template <typename T>
	struct TParameterTypes<T*, true>
	{
		using FParam = T*;
		using FConstPointer = const T*;
	};
}

// How a container's functions take a T.
template <typename T>
struct TCallTraits
{
	using ParamType = typename UE::Core::Private::TParameterTypes<T>::FParam;
	using ConstPointerType = typename UE::Core::Private::TParameterTypes<T>::FConstPointer;
};

template <typename T>
struct TTypeTraits
{
	using ConstInitType = typename TCallTraits<T>::ParamType;
	using ConstPointerType = typename TCallTraits<T>::ConstPointerType;
};
