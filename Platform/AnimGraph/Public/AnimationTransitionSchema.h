#pragma once

#include "CoreMinimal.h"
#include "EdGraphSchema_K2.h"

/** The schema of a transition's rule graph; a new one starts with its result node. */
class UAnimationTransitionSchema : public UEdGraphSchema_K2
{
	DECLARE_CLASS_INTRINSIC(UAnimationTransitionSchema, UEdGraphSchema_K2, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationTransitionSchema() = default;

	void CreateDefaultNodesForGraph(UEdGraph& Graph) const override;
};
