#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Turns TargetBone by Multiplier times SourceBone's rotation about one of its axes (added to, or in place of, its own). */
struct FAnimNode_RotationMultiplier : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_RotationMultiplier();

	FBoneReference TargetBone;
	FBoneReference SourceBone;
	/** Zero, the default, leaves the bone as it is. */
	float Multiplier;
	TEnumAsByte<EBoneAxis> RotationAxisToRefer;
	bool bIsAdditive;

	bool operator==(const FAnimNode_RotationMultiplier&) const = default;
};
