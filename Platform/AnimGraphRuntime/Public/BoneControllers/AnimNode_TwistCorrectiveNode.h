#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "CommonAnimTypes.h"

/** A bone and an axis of its frame, that a twist is measured against. */
struct FReferenceBoneFrame
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FReferenceBoneFrame() {}

	FBoneReference Bone;
	FAxis Axis;

	bool operator==(const FReferenceBoneFrame&) const = default;
};

/**
 * Drives the CurveName curve (a corrective morph target, usually) by the angle the twist frame turns from the base frame
 * in the plane of TwistPlaneNormalAxis; it turns no bone.
 */
struct FAnimNode_TwistCorrectiveNode : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_TwistCorrectiveNode();

	FReferenceBoneFrame BaseFrame;
	FReferenceBoneFrame TwistFrame;
	FAxis TwistPlaneNormalAxis;
	/** The angle, in degrees (at most 90), mapped onto RemappedMax. */
	float RangeMax;
	float RemappedMin;
	float RemappedMax;
	FName CurveName;

	bool operator==(const FAnimNode_TwistCorrectiveNode&) const = default;
};
