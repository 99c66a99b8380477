#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Lets SpringBone lag behind its animated place on a damped spring, each channel of translation and rotation by its switch. */
struct FAnimNode_SpringBone : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_SpringBone();

	FBoneReference SpringBone;
	/** With bLimitDisplacement, how far the bone may stretch beyond its reference pose length. */
	double MaxDisplacement;
	double SpringStiffness;
	double SpringDamping;
	/** A stretch beyond this resets the spring (a teleport). */
	double ErrorResetThresh;
	uint8 bLimitDisplacement : 1;
	uint8 bTranslateX : 1;
	uint8 bTranslateY : 1;
	uint8 bTranslateZ : 1;
	uint8 bRotateX : 1;
	uint8 bRotateY : 1;
	uint8 bRotateZ : 1;

	bool operator==(const FAnimNode_SpringBone&) const = default;
};
