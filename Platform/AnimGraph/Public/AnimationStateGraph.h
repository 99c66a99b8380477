#pragma once

#include "CoreMinimal.h"
#include "AnimationGraph.h"

class UAnimGraphNode_StateResult;

/** The graph of a state of a state machine: the pose the state plays. */
class UAnimationStateGraph : public UAnimationGraph
{
	DECLARE_CLASS_INTRINSIC(UAnimationStateGraph, UAnimationGraph, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationStateGraph() = default;

	TObjectPtr<UAnimGraphNode_StateResult> MyResultNode;

	ANIMGRAPH_API UAnimGraphNode_StateResult* GetResultNode() const { return MyResultNode; }
};
