/*
 * Holds four independent edge widths as floats, with shorthand constructors for equal or paired
 * edges and sums per axis.
 */
#pragma once

#include "CoreMinimal.h"

/** Space around a widget or inside a border, in slate units. */
struct FMargin
{
	float Left = 0.f;
	float Top = 0.f;
	float Right = 0.f;
	float Bottom = 0.f;

	FMargin() = default;
	/* Not explicit, so a bare float converts to a margin with that width on all four edges. */
	FMargin(float UniformMargin) : Left(UniformMargin), Top(UniformMargin), Right(UniformMargin), Bottom(UniformMargin) {}
	FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	FMargin(double InLeft, double InTop, double InRight, double InBottom)
		: Left(static_cast<float>(InLeft)), Top(static_cast<float>(InTop)), Right(static_cast<float>(InRight)), Bottom(static_cast<float>(InBottom))
	{
	}

	bool operator==(const FMargin& Other) const = default;
	/* Both edges count: FMargin(4.f, 2.f) totals 8 here and 4 along Y. */
	float GetTotalSpaceAlongX() const { return Left + Right; }
	float GetTotalSpaceAlongY() const { return Top + Bottom; }
};
