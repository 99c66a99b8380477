#pragma once

#include "CoreMinimal.h"
#include "AlphaBlend.h"
#include "AnimStateNodeBase.h"
#include "Animation/AnimTypes.h"
#include "Animation/BlendProfile.h"
#include "UObject/IntrinsicReflection.h"

class UCurveFloat;

namespace ETransitionLogicType
{
	enum Type
	{
		TLT_StandardBlend,
		TLT_Inertialization,
		TLT_Custom,
	};
}
DECLARE_INTRINSIC_ENUM(ETransitionLogicType::Type, ANIMGRAPH_API)

/**
 * A transition between two nodes of a state machine: "In" is linked to the previous node's "Out", "Out" to the
 * next node's "In". Its rule graph (BoundGraph, named "Transition") says when it may be taken.
 */
class UAnimStateTransitionNode : public UAnimStateNodeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimStateTransitionNode, UAnimStateNodeBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimStateTransitionNode() = default;

	TObjectPtr<UEdGraph> BoundGraph;
	TObjectPtr<UEdGraph> CustomTransitionGraph;
	int32 PriorityOrder = 1;
	float CrossfadeDuration = 0.2f;
	EAlphaBlendOption BlendMode = EAlphaBlendOption::HermiteCubic;
	/** The curve of the crossfade when BlendMode is Custom. */
	TObjectPtr<UCurveFloat> CustomBlendCurve;
	/** The blend profile that weighs the crossfade per bone. */
	FBlendProfileInterfaceWrapper BlendProfileWrapper;
	bool bAutomaticRuleBasedOnSequencePlayerInState = false;
	float AutomaticRuleTriggerTime = -1.f;
	/** The sync group whose markers must be valid for the transition to be taken; None: no such rule. */
	FName SyncGroupNameToRequireValidMarkersRule;
	TEnumAsByte<ETransitionLogicType::Type> LogicType = ETransitionLogicType::TLT_StandardBlend;
	FAnimNotifyEvent TransitionStart;
	FAnimNotifyEvent TransitionEnd;
	FAnimNotifyEvent TransitionInterrupt;
	bool Bidirectional = false;
	bool bDisabled = false;
	/** Shared rules and crossfades are found by guid, shown in their color, and named for the user. */
	bool bSharedRules = false;
	bool bSharedCrossfade = false;
	FString SharedRulesName;
	FGuid SharedRulesGuid;
	FLinearColor SharedColor;
	FString SharedCrossfadeName;
	FGuid SharedCrossfadeGuid;
	int32 SharedCrossfadeIdx = INDEX_NONE;

	ANIMGRAPH_API UAnimStateNodeBase* GetPreviousState() const;
	ANIMGRAPH_API UAnimStateNodeBase* GetNextState() const;
	/** Links the transition from PreviousState's output to NextState's input, replacing its links. */
	ANIMGRAPH_API void CreateConnections(UAnimStateNodeBase* PreviousState, UAnimStateNodeBase* NextState);
	ANIMGRAPH_API void DestroyCustomTransitionGraph();
	/** A logic type set to custom makes the custom blend graph; any other drops it. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	ANIMGRAPH_API FString GetStateName() const override;
	UEdGraph* GetBoundGraph() const override { return BoundGraph; }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	/** A pasted transition without a link at either end (its state was not pasted) goes, as in the editor. */
	void PostPasteNode() override;
	void DestroyNode() override;

protected:
	/** Makes the custom blend graph "CustomTransition" (once), a subgraph of the machine beside the rule graph. */
	void CreateCustomTransitionGraph();
	ANIMGRAPH_API void ForgetBoundGraph() override;
};
