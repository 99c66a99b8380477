#pragma once

#include "CoreMinimal.h"
#include "AnimStateNodeBase.h"

/** A state: plays the pose of its bound graph (a UAnimationStateGraph named after the state). */
class UAnimStateNode : public UAnimStateNodeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimStateNode, UAnimStateNodeBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimStateNode() = default;

	TObjectPtr<UEdGraph> BoundGraph;
	bool bAlwaysResetOnEntry = false;

	FString GetStateName() const override;
	UEdGraph* GetBoundGraph() const override { return BoundGraph; }
	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	ANIMGRAPH_API void DestroyNode() override;

protected:
	ANIMGRAPH_API void ForgetBoundGraph() override;
};
