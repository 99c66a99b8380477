#pragma once

#include "CoreMinimal.h"
#include "AnimationGraphSchema.h"

/** The schema of a state's graph; a new one starts with the state's result node. */
class UAnimationStateGraphSchema : public UAnimationGraphSchema
{
	DECLARE_CLASS_INTRINSIC(UAnimationStateGraphSchema, UAnimationGraphSchema, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationStateGraphSchema() = default;

	void CreateDefaultNodesForGraph(UEdGraph& Graph) const override;
};
