#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Plays the pose a "Save cached pose" node keeps; the compile links it to that node and names its cache. */
struct FAnimNode_UseCachedPose : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** Set by the compile, never a pin: the link to the node that keeps the pose. */
	FPoseLink LinkToCachingNode;
	/** Set by the compile from the cache's name. */
	FName CachePoseName;

	ENGINE_API FAnimNode_UseCachedPose();

	bool operator==(const FAnimNode_UseCachedPose&) const = default;
};
