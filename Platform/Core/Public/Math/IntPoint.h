#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Templates/TypeHash.h"
#include <type_traits>

namespace UE::Math
{
	// A point or size on an integer grid.
	template <typename InIntType>
	struct TIntPoint
	{
		using IntType = InIntType;
		static_assert(std::is_integral_v<IntType>, "An integer type is required.");

		IntType X = 0;
		IntType Y = 0;

		TIntPoint() = default;
		constexpr TIntPoint(IntType InX, IntType InY) : X(InX), Y(InY) {}

		constexpr TIntPoint operator+(const TIntPoint& Other) const { return TIntPoint(X + Other.X, Y + Other.Y); }
		constexpr TIntPoint operator-(const TIntPoint& Other) const { return TIntPoint(X - Other.X, Y - Other.Y); }
		constexpr bool operator==(const TIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
		constexpr bool operator!=(const TIntPoint& Other) const { return !(*this == Other); }
	};

	template <typename IntType>
	uint32 GetTypeHash(const TIntPoint<IntType>& InPoint)
	{
		return HashCombine(::GetTypeHash(InPoint.X), ::GetTypeHash(InPoint.Y));
	}
}
