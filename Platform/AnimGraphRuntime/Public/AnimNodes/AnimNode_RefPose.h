#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "UObject/IntrinsicReflection.h"

/** Which reference pose a reference pose node gives: the local space pose, or the additive identity. */
enum ERefPoseType : int
{
	EIT_LocalSpace,
	EIT_Additive
};
DECLARE_INTRINSIC_ENUM(ERefPoseType, ANIMGRAPHRUNTIME_API)

/** Gives the skeleton's reference pose. */
struct FAnimNode_RefPose : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAnimNode_RefPose() = default;

	void SetRefPoseType(ERefPoseType InType) { RefPoseType = InType; }
	ANIMGRAPHRUNTIME_API ERefPoseType GetRefPoseType() const;

	bool operator==(const FAnimNode_RefPose&) const = default;

private:
	TEnumAsByte<ERefPoseType> RefPoseType = EIT_LocalSpace;
};

/** Gives the skeleton's reference pose in component (mesh) space. */
struct FAnimNode_MeshSpaceRefPose : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAnimNode_MeshSpaceRefPose() = default;

	bool operator==(const FAnimNode_MeshSpaceRefPose&) const = default;
};
