#pragma once

#include "CoreMinimal.h"
#include "AnimStateNodeBase.h"
#include "Animation/AnimTypes.h"
#include "UObject/IntrinsicReflection.h"

/** What a state plays: a single animation or a blend graph. */
enum EAnimStateType : int
{
	AST_SingleAnimation,
	AST_BlendGraph,
};
DECLARE_INTRINSIC_ENUM(EAnimStateType, ANIMGRAPH_API)

/** A state: plays the pose of its bound graph (a UAnimationStateGraph named after the state). */
class UAnimStateNode : public UAnimStateNodeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimStateNode, UAnimStateNodeBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimStateNode() = default;

	TObjectPtr<UEdGraph> BoundGraph;
	TEnumAsByte<EAnimStateType> StateType = AST_SingleAnimation;
	/** Notifies sent when the state is entered, left, and fully blended in. */
	FAnimNotifyEvent StateEntered;
	FAnimNotifyEvent StateLeft;
	FAnimNotifyEvent StateFullyBlended;
	bool bAlwaysResetOnEntry = false;

	FString GetStateName() const override;
	UEdGraph* GetBoundGraph() const override { return BoundGraph; }
	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	void DestroyNode() override;

protected:
	ANIMGRAPH_API void ForgetBoundGraph() override;
};
