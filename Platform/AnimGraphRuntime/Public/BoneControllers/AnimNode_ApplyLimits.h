#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** The range, in degrees about each axis, a bone's rotation is kept within. */
struct FAngularRangeLimit
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAngularRangeLimit()
		: LimitMin(-180, -180, -180)
		, LimitMax(+180, +180, +180)
	{
	}

	FVector LimitMin;
	FVector LimitMax;
	FBoneReference Bone;

	bool operator==(const FAngularRangeLimit&) const = default;
};

/** Keeps bones' rotations within their angular ranges, each range shifted by its offset. */
struct FAnimNode_ApplyLimits : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_ApplyLimits();

	TArray<FAngularRangeLimit> AngularRangeLimits;
	/** One offset per limit (kept so by RecalcLimits). */
	TArray<FVector> AngularOffsets;

	/** Gives every limit its offset: one per limit, new ones zero. */
	ANIMGRAPHRUNTIME_API void RecalcLimits();

	bool operator==(const FAnimNode_ApplyLimits&) const = default;
};
