#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"

/** A graph of pose-producing nodes that ends in a result node: the anim graph, a state's graph, a rule graph. */
class UAnimationGraph : public UEdGraph
{
	DECLARE_CLASS_INTRINSIC(UAnimationGraph, UEdGraph, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationGraph() = default;
};
