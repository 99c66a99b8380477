#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/IntPoint.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
	// A 2D vector; FVector2D is the one of doubles.
	template <typename T>
	struct TVector2
	{
		T X = 0;
		T Y = 0;

		CORE_API static const TVector2<T> ZeroVector;
		CORE_API static const TVector2<T> UnitVector;

		TVector2() = default;
		constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
		explicit constexpr TVector2(EForceInit) {}

		constexpr TVector2<T> operator+(const TVector2<T>& V) const { return TVector2<T>(X + V.X, Y + V.Y); }
		constexpr TVector2<T> operator-(const TVector2<T>& V) const { return TVector2<T>(X - V.X, Y - V.Y); }
		constexpr TVector2<T> operator*(T Scale) const { return TVector2<T>(X * Scale, Y * Scale); }
		constexpr TVector2<T> operator/(T Scale) const { return TVector2<T>(X / Scale, Y / Scale); }
		TVector2<T>& operator+=(const TVector2<T>& V) { X += V.X; Y += V.Y; return *this; }
		TVector2<T>& operator-=(const TVector2<T>& V) { X -= V.X; Y -= V.Y; return *this; }
		constexpr bool operator==(const TVector2<T>& V) const { return X == V.X && Y == V.Y; }
		constexpr bool operator!=(const TVector2<T>& V) const { return !(*this == V); }
		T Size() const { return FMath::Sqrt(X * X + Y * Y); }
		bool Equals(const TVector2<T>& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
		}
	};

	template <typename T>
	FORCEINLINE uint32 GetTypeHash(const TVector2<T>& Vector)
	{
		return HashCombine(::GetTypeHash(Vector.X), ::GetTypeHash(Vector.Y));
	}
}

template <> CORE_API const FVector2f FVector2f::ZeroVector;
template <> CORE_API const FVector2f FVector2f::UnitVector;
template <> CORE_API const FVector2d FVector2d::ZeroVector;
template <> CORE_API const FVector2d FVector2d::UnitVector;
