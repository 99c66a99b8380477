#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Turns a local-space pose into a component-space pose. */
struct FAnimNode_ConvertLocalToComponentSpace : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FPoseLink LocalPose;

	bool operator==(const FAnimNode_ConvertLocalToComponentSpace&) const = default;
};

/** Turns a component-space pose back into a local-space pose. */
struct FAnimNode_ConvertComponentToLocalSpace : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FComponentSpacePoseLink ComponentPose;

	bool operator==(const FAnimNode_ConvertComponentToLocalSpace&) const = default;
};
