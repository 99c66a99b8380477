#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "Animation/BoneSocketReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Turns each joint of the chain from RootBone to TipBone in turn (cyclic coordinate descent) until the tip reaches EffectorLocation. */
struct FAnimNode_CCDIK : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FVector EffectorLocation = FVector::ZeroVector;
	TEnumAsByte<EBoneControlSpace> EffectorLocationSpace = BCS_ComponentSpace;
	FBoneSocketTarget EffectorTarget;
	FBoneReference TipBone;
	FBoneReference RootBone;
	/** How near the tip must come to the effector. */
	float Precision = 1.f;
	int32 MaxIterations = 10;
	bool bStartFromTail = true;
	bool bEnableRotationLimit = false;

	bool operator==(const FAnimNode_CCDIK&) const = default;

private:
	/** The largest turn of each joint, root first; sized to the chain by the editor. */
	TArray<float> RotationLimitPerJoints;
};
