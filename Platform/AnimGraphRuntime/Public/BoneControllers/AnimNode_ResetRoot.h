#pragma once

#include "CoreMinimal.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

/** Puts the root bone back to its reference transform while the root's children keep their component-space transforms. */
struct FAnimNode_ResetRoot : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_ResetRoot&) const = default;
};
