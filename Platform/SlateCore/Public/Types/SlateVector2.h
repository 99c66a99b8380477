#pragma once

#include "CoreMinimal.h"

/**
 * A single-precision 2D vector that Slate returns where it once returned a double-precision one: it converts to a
 * double-precision vector for the code that keeps one.
 */
struct FDeprecateSlateVector2D : public FVector2f
{
	FDeprecateSlateVector2D() = default;
	FDeprecateSlateVector2D(FVector2f InValue) : FVector2f(InValue) {}
	explicit FDeprecateSlateVector2D(float InX, float InY) : FVector2f(InX, InY) {}

	operator FVector2d() const { return FVector2d(X, Y); }
};

namespace UE::Slate
{
	using FDeprecateVector2DResult = FDeprecateSlateVector2D;

	/**
	 * A 2D vector parameter that Slate keeps in single precision: a double-precision vector given to it is rounded
	 * to floats where it is passed. It converts to no vector type of its own accord.
	 */
	struct FDeprecateVector2DParameter
	{
		FDeprecateVector2DParameter(float InX, float InY) : X(InX), Y(InY) {}
		FDeprecateVector2DParameter(double InX, double InY) : X(static_cast<float>(InX)), Y(static_cast<float>(InY)) {}
		FDeprecateVector2DParameter(const FVector2d& InValue) : X(static_cast<float>(InValue.X)), Y(static_cast<float>(InValue.Y)) {}

		float X;
		float Y;
	};
}
