#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_RefPose.h"

/** Base of the nodes that give the skeleton's reference pose; they take no input. */
class UAnimGraphNode_RefPoseBase : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_RefPoseBase, UAnimGraphNode_Base, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_RefPoseBase() = default;

	FAnimNode_RefPose Node;
};
