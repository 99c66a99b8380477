#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** A direction, in the bone's own space or in component space (bInLocalSpace). */
struct FAxis
{
	ANIMATIONCORE_API static UScriptStruct* StaticStruct();

	/** The axis is kept at length 1 (a vector too short to give a direction is kept as zero). */
	FAxis(const FVector& InAxis = FVector::ForwardVector) : Axis(InAxis.Size() > UE_KINDA_SMALL_NUMBER ? InAxis / InAxis.Size() : FVector::ZeroVector), bInLocalSpace(true) {}

	FVector Axis;
	bool bInLocalSpace;

	bool operator==(const FAxis&) const = default;
};
