#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BlendSpaceBase.h"
#include "AnimNodes/AnimNode_AimOffsetLookAt.h"

/**
 * "LookAt AimOffset": plays an aim offset whose coordinates come from a location to look at, so its axis pins stay
 * hidden; titled "LookAt AimOffset 'AO_Aim'", offered once per loaded aim offset and never bare.
 */
class UAnimGraphNode_AimOffsetLookAt : public UAnimGraphNode_BlendSpaceBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_AimOffsetLookAt, UAnimGraphNode_BlendSpaceBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_AimOffsetLookAt() = default;

	FAnimNode_AimOffsetLookAt Node;

	FText GetTooltipText() const override;
	/** Names the aim offset of the node, else of its BlendSpace pin, or "(None)". */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** The asset check of the players, "not an aim offset" for another kind of blend space, and a zero socket axis. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	UAnimationAsset* GetAnimationAsset() const override { return Node.GetBlendSpace(); }
	ANIMGRAPH_API void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void SetAnimationAsset(UAnimationAsset* Asset) override;
};
