#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
	// A 3D vector; FVector is the one of doubles (the engine's large-world coordinates).
	template <typename T>
	struct TVector
	{
		T X = 0;
		T Y = 0;
		T Z = 0;

		CORE_API static const TVector<T> ZeroVector;
		CORE_API static const TVector<T> OneVector;
		CORE_API static const TVector<T> UpVector;
		CORE_API static const TVector<T> ForwardVector;
		CORE_API static const TVector<T> RightVector;

		TVector() = default;
		constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
		explicit constexpr TVector(T InF) : X(InF), Y(InF), Z(InF) {}
		explicit constexpr TVector(EForceInit) {}

		constexpr TVector<T> operator+(const TVector<T>& V) const { return TVector<T>(X + V.X, Y + V.Y, Z + V.Z); }
		constexpr TVector<T> operator-(const TVector<T>& V) const { return TVector<T>(X - V.X, Y - V.Y, Z - V.Z); }
		constexpr TVector<T> operator*(T Scale) const { return TVector<T>(X * Scale, Y * Scale, Z * Scale); }
		constexpr TVector<T> operator/(T Scale) const { return TVector<T>(X / Scale, Y / Scale, Z / Scale); }
		constexpr TVector<T> operator-() const { return TVector<T>(-X, -Y, -Z); }
		TVector<T>& operator+=(const TVector<T>& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
		TVector<T>& operator-=(const TVector<T>& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
		constexpr bool operator==(const TVector<T>& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
		constexpr bool operator!=(const TVector<T>& V) const { return !(*this == V); }
		T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
		T SizeSquared() const { return X * X + Y * Y + Z * Z; }
		bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
		bool Equals(const TVector<T>& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
		}
	};

	template <typename T>
	FORCEINLINE uint32 GetTypeHash(const TVector<T>& Vector)
	{
		return HashCombine(HashCombine(::GetTypeHash(Vector.X), ::GetTypeHash(Vector.Y)), ::GetTypeHash(Vector.Z));
	}
}

template <> CORE_API const FVector3f FVector3f::ZeroVector;
template <> CORE_API const FVector3f FVector3f::OneVector;
template <> CORE_API const FVector3f FVector3f::UpVector;
template <> CORE_API const FVector3f FVector3f::ForwardVector;
template <> CORE_API const FVector3f FVector3f::RightVector;
template <> CORE_API const FVector3d FVector3d::ZeroVector;
template <> CORE_API const FVector3d FVector3d::OneVector;
template <> CORE_API const FVector3d FVector3d::UpVector;
template <> CORE_API const FVector3d FVector3d::ForwardVector;
template <> CORE_API const FVector3d FVector3d::RightVector;
