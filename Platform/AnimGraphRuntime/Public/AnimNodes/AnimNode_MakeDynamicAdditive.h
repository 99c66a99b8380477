#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Makes an additive pose at run time: the Additive pose less the Base pose. */
struct FAnimNode_MakeDynamicAdditive : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_MakeDynamicAdditive();

	FPoseLink Base;
	FPoseLink Additive;
	/** Takes the difference in mesh space rather than in local space. */
	bool bMeshSpaceAdditive;

	bool operator==(const FAnimNode_MakeDynamicAdditive&) const = default;
};
