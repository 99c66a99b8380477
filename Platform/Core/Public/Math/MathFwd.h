#pragma once

#include "HAL/Platform.h"

// The math types are templates over their component type; the names code uses are these aliases of them.
namespace UE::Math
{
	template <typename T> struct TVector;
	template <typename T> struct TVector2;
	template <typename IntType> struct TIntPoint;
}

using FVector = UE::Math::TVector<double>;
using FVector2D = UE::Math::TVector2<double>;
using FVector3d = UE::Math::TVector<double>;
using FVector2d = UE::Math::TVector2<double>;
using FVector3f = UE::Math::TVector<float>;
using FVector2f = UE::Math::TVector2<float>;

using FInt32Point = UE::Math::TIntPoint<int32>;
using FIntPoint = FInt32Point;
