#pragma once

#include "CoreMinimal.h"

class UScriptStruct;

/** Where a widget is anchored in its parent: minimum and maximum corners as fractions of the parent's size. */
struct FAnchors
{
	SLATE_API static UScriptStruct* StaticStruct();

	FVector2D Minimum;
	FVector2D Maximum;

	FAnchors() : Minimum(0.0f, 0.0f), Maximum(0.0f, 0.0f) {}
	FAnchors(float UnifromAnchors) : Minimum(UnifromAnchors, UnifromAnchors), Maximum(UnifromAnchors, UnifromAnchors) {}
	FAnchors(float Horizontal, float Vertical) : Minimum(Horizontal, Vertical), Maximum(Horizontal, Vertical) {}
	FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}

	bool operator==(const FAnchors& Other) const { return Minimum == Other.Minimum && Maximum == Other.Maximum; }
	bool operator!=(const FAnchors& Other) const { return !(*this == Other); }
};
