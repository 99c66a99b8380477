#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/**
 * Moves the hand IK bones (and IKBonesToMove) onto the FK hands, favouring the left (HandFKWeight 0) or the right (1)
 * hand, so that characters of other proportions hold the same props.
 */
struct FAnimNode_HandIKRetargeting : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_HandIKRetargeting();

	FBoneReference RightHandFK;
	FBoneReference LeftHandFK;
	FBoneReference RightHandIK;
	FBoneReference LeftHandIK;
	TArray<FBoneReference> IKBonesToMove;
	FVector PerAxisAlpha;
	float HandFKWeight;

	bool operator==(const FAnimNode_HandIKRetargeting&) const = default;
};
