#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "UObject/IntrinsicReflection.h"

class UAnimGraphNode_Base;
class UAnimStateNode;

namespace ETransitionGetter
{
	enum Type : int
	{
		AnimationAsset_GetCurrentTime,
		AnimationAsset_GetLength,
		AnimationAsset_GetCurrentTimeFraction,
		AnimationAsset_GetTimeFromEnd,
		AnimationAsset_GetTimeFromEndFraction,
		CurrentState_ElapsedTime,
		CurrentState_GetBlendWeight,
		CurrentTransitionDuration,
		ArbitraryState_GetBlendWeight
	};
}
DECLARE_INTRINSIC_ENUM(ETransitionGetter::Type, ANIMGRAPH_API)

/**
 * A pure value a transition's rule reads: the time of an asset player of the source state (AssociatedAnimAssetPlayerNode),
 * the weight of a state (AssociatedStateNode), or the current state's or transition's timing, as GetterType says.
 * The editor no longer offers it (its menu entries are Anim Getters now), but rule graphs made earlier hold it.
 */
class UK2Node_TransitionRuleGetter : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_TransitionRuleGetter, UK2Node, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UK2Node_TransitionRuleGetter() = default;

	TEnumAsByte<ETransitionGetter::Type> GetterType = ETransitionGetter::AnimationAsset_GetCurrentTime;
	TObjectPtr<UAnimGraphNode_Base> AssociatedAnimAssetPlayerNode;
	TObjectPtr<UAnimStateNode> AssociatedStateNode;

	/** One float output, "Output", labelled after the getter type. */
	void AllocateDefaultPins() override;
	/** Named after what it reads: "<asset> Asset", "<machine>.<state> State", "Transition" or "Current State". */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	/** Only in anim graphs and transition rule graphs. */
	bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* Schema) const override;
	bool IsNodePure() const override { return true; }
	/** A getter of an asset player's time needs that player and its asset, as the engine says when it expands the getter. */
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;

	ANIMGRAPH_API UEdGraphPin* GetOutputPin() const;
	ANIMGRAPH_API static FText GetFriendlyName(ETransitionGetter::Type TypeID);
};
