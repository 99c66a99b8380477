#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Evaluates its pose once per frame and keeps it for the "Use cached pose" nodes of the same cache. */
struct FAnimNode_SaveCachedPose : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FPoseLink Pose;
	FName CachePoseName;

	bool operator==(const FAnimNode_SaveCachedPose&) const = default;
};
