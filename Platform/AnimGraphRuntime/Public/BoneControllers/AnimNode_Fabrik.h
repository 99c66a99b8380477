#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "Animation/BoneSocketReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Moves the chain from RootBone to TipBone so that the tip reaches EffectorTransform, solved by FABRIK (forward and backward reaching). */
struct FAnimNode_Fabrik : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_Fabrik();

	/** Where the tip goes; with a bone space, the offset from EffectorTarget. */
	FTransform EffectorTransform;
	FBoneSocketTarget EffectorTarget;
	FBoneReference TipBone;
	FBoneReference RootBone;
	/** How near the tip must come to the effector. */
	float Precision;
	int32 MaxIterations;
	TEnumAsByte<EBoneControlSpace> EffectorTransformSpace;
	TEnumAsByte<EBoneRotationSource> EffectorRotationSource;
	/** Draws the chain's axes in the preview (a setting of the editor only). */
	bool bEnableDebugDraw;
	/** The effector bone of nodes saved before EffectorTarget took bones and sockets; still read from old text. */
	FBoneReference EffectorTransformBone_DEPRECATED;

	/** Compared member by member, as reflection does: a transform has no ==, as in the engine. */
	bool operator==(const FAnimNode_Fabrik&) const = delete;
};
