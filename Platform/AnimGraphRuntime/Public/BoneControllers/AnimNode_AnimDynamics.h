#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"

// Of the AnimDynamics declarations, the planar limit the trail controller also uses.

/** A plane bodies or bones are kept on one side of; with a driving bone, the plane's transform is relative to it. */
struct FAnimPhysPlanarLimit
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FBoneReference DrivingBone;
	/** In component space without a driving bone, else in the bone's space. */
	FTransform PlaneTransform;
};
