#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** The final pose of an anim graph. */
struct ENGINE_API FAnimNode_Root : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	FPoseLink Result;
	FName Name;
	FName Group;

	bool operator==(const FAnimNode_Root&) const = default;
};
