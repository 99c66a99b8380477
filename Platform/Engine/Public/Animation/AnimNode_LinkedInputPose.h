#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** An input pose of an anim graph or layer: the pose a linked instance node hands in under Name. */
struct FAnimNode_LinkedInputPose : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The name a new input pose gets ("InPose"). */
	static ENGINE_API const FName DefaultInputPoseName;

	ENGINE_API FAnimNode_LinkedInputPose();

	/** The name of this linked input pose node's pose, used to identify the input of this graph. */
	FName Name;
	/** The graph that this linked input pose node is in, filled in by the compiler. */
	FName Graph;
	/** Input pose, optionally linked dynamically to another graph. */
	FPoseLink InputPose;
	/** True if this linked input pose output is connected to the graph root. */
	uint8 bIsOutputLinked : 1;

	bool operator==(const FAnimNode_LinkedInputPose&) const = default;
};
