#pragma once

#include "CoreMinimal.h"
#include "AnimationGraph.h"

class UAnimGraphNode_TransitionResult;

/** The rule graph of a transition or a conduit: it ends in the "Can Enter Transition" result. */
class UAnimationTransitionGraph : public UAnimationGraph
{
	DECLARE_CLASS_INTRINSIC(UAnimationTransitionGraph, UAnimationGraph, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationTransitionGraph() = default;

	TObjectPtr<UAnimGraphNode_TransitionResult> MyResultNode;

	ANIMGRAPH_API UAnimGraphNode_TransitionResult* GetResultNode() const { return MyResultNode; }
};
