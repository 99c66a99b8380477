#pragma once

#include "CoreMinimal.h"
#include "AnimStateNodeBase.h"

/** A conduit: a branching point with a rule graph of its own and no pose. */
class UAnimStateConduitNode : public UAnimStateNodeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimStateConduitNode, UAnimStateNodeBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimStateConduitNode() = default;

	TObjectPtr<UEdGraph> BoundGraph;

	FString GetStateName() const override;
	UEdGraph* GetBoundGraph() const override { return BoundGraph; }
	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	void DestroyNode() override;

protected:
	ANIMGRAPH_API void ForgetBoundGraph() override;
};
