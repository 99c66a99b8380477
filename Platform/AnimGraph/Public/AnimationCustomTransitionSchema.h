#pragma once

#include "CoreMinimal.h"
#include "AnimationGraphSchema.h"

/** The schema of a custom transition blend graph; a new one starts with its result node. */
class UAnimationCustomTransitionSchema : public UAnimationGraphSchema
{
	DECLARE_CLASS_INTRINSIC(UAnimationCustomTransitionSchema, UAnimationGraphSchema, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationCustomTransitionSchema() = default;

	void CreateDefaultNodesForGraph(UEdGraph& Graph) const override;
};
