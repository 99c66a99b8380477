#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_TransitionResult.h"

/** The result of a transition's or conduit's rule graph: the boolean "Can Enter Transition". */
class UAnimGraphNode_TransitionResult : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_TransitionResult, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_TransitionResult() = default;

	FAnimNode_TransitionResult Node;

	bool IsSinkNode() const override { return true; }
	bool IsNodeRootSet() const override { return true; }
	bool CanUserDeleteNode() const override { return false; }
	/** The graph has exactly one: a copy of it is never pasted. */
	bool CanDuplicateNode() const override { return false; }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
