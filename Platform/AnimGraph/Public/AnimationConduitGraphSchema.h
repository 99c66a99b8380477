#pragma once

#include "CoreMinimal.h"
#include "EdGraphSchema_K2.h"

/** The schema of a conduit's rule graph; a new one starts with its result node. */
class UAnimationConduitGraphSchema : public UEdGraphSchema_K2
{
	DECLARE_CLASS_INTRINSIC(UAnimationConduitGraphSchema, UEdGraphSchema_K2, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationConduitGraphSchema() = default;

	void CreateDefaultNodesForGraph(UEdGraph& Graph) const override;
};
