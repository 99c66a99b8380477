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

	ANIMGRAPH_API FString GetStateName() const override;
	UEdGraph* GetBoundGraph() const override { return BoundGraph; }
	ANIMGRAPH_API void AllocateDefaultPins() override;
	ANIMGRAPH_API void PostPlacedNewNode() override;
	ANIMGRAPH_API void DestroyNode() override;

protected:
	ANIMGRAPH_API void ForgetBoundGraph() override;
};
