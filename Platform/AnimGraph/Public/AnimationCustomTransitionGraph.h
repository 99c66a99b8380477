#pragma once

#include "CoreMinimal.h"
#include "AnimationGraph.h"

class UAnimGraphNode_CustomTransitionResult;

/** The custom blend graph of a transition whose logic is custom: it ends in the blended pose. */
class UAnimationCustomTransitionGraph : public UAnimationGraph
{
	DECLARE_CLASS_INTRINSIC(UAnimationCustomTransitionGraph, UAnimationGraph, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationCustomTransitionGraph() = default;

	TObjectPtr<UAnimGraphNode_CustomTransitionResult> MyResultNode;

	ANIMGRAPH_API UAnimGraphNode_CustomTransitionResult* GetResultNode();
};
