#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Reads a bone's transform, for debugging, without changing the pose; the last reading is kept in Translation, Rotation and Scale. */
struct FAnimNode_ObserveBone : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FBoneReference BoneToObserve;
	TEnumAsByte<EBoneControlSpace> DisplaySpace = BCS_ComponentSpace;
	bool bRelativeToRefPose = false;
	FVector Translation = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	FVector Scale = FVector(1.0f);

	bool operator==(const FAnimNode_ObserveBone&) const = default;
};
