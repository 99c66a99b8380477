#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "Animation/BoneSocketReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "CommonAnimTypes.h"

/** Bends a three-joint chain ending at IKBone so that its end reaches EffectorLocation, its middle joint turned toward JointTargetLocation. */
struct FAnimNode_TwoBoneIK : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_TwoBoneIK()
		: bAllowStretching(false)
		, bTakeRotationFromEffectorSpace(false)
		, bMaintainEffectorRelRot(false)
		, bAllowTwist(true)
	{
	}

	FBoneReference IKBone;
	/** With bAllowStretching: the share of the chain's length at which stretching starts, and the most it stretches. */
	double StartStretchRatio = 1.f;
	double MaxStretchScale = 1.2f;
	FVector EffectorLocation = FVector::ZeroVector;
	FBoneSocketTarget EffectorTarget;
	FVector JointTargetLocation = FVector::ZeroVector;
	FBoneSocketTarget JointTarget;
	/** The axis twist is removed along, without bAllowTwist. */
	FAxis TwistAxis;
	TEnumAsByte<EBoneControlSpace> EffectorLocationSpace = BCS_ComponentSpace;
	TEnumAsByte<EBoneControlSpace> JointTargetLocationSpace = BCS_ComponentSpace;
	uint8 bAllowStretching : 1;
	uint8 bTakeRotationFromEffectorSpace : 1;
	uint8 bMaintainEffectorRelRot : 1;
	uint8 bAllowTwist : 1;

	bool operator==(const FAnimNode_TwoBoneIK&) const = default;
};
