#pragma once

#include "CoreMinimal.h"

namespace UE::Slate
{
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
