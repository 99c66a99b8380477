#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"
#include <type_traits>

// A pointer (or other nullable handle) that is never null: checked when it is made, and it cannot be made from
// nullptr or default-made at all.
template <typename T>
struct TNotNull
{
	TNotNull() = delete;
	TNotNull(decltype(nullptr)) = delete;
	TNotNull& operator=(decltype(nullptr)) = delete;

	template <typename... ArgTypes>
		requires(std::is_constructible_v<T, ArgTypes...> && !(std::is_same_v<std::decay_t<ArgTypes>, TNotNull> || ...))
	TNotNull(ArgTypes&&... Args)
		: Val(Forward<ArgTypes>(Args)...)
	{
		check(Val);
	}

	operator T() const { return Val; }
	decltype(auto) operator*() const { return *Val; }
	T operator->() const { return Val; }

private:
	T Val;
};
