#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** A bone whose branch a layer blends, from BlendDepth bones below it on (0: at full weight from the bone itself). */
struct FBranchFilter
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName BoneName;
	int32 BlendDepth = 0;

	bool operator==(const FBranchFilter&) const = default;
};

/** The branches one layer of a layered blend covers. */
struct FInputBlendPose
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TArray<FBranchFilter> BranchFilters;

	bool operator==(const FInputBlendPose&) const = default;
};
