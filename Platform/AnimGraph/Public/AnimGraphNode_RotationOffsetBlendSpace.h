#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BlendSpaceBase.h"
#include "AnimNodes/AnimNode_RotationOffsetBlendSpace.h"

/** Plays an aim offset over a base pose; titled "AimOffset Player 'AO_Aim'", offered once per aim offset besides the bare player. */
class UAnimGraphNode_RotationOffsetBlendSpace : public UAnimGraphNode_BlendSpaceBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_RotationOffsetBlendSpace, UAnimGraphNode_BlendSpaceBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_RotationOffsetBlendSpace() = default;

	FAnimNode_RotationOffsetBlendSpace Node;

	/** Names the aim offset, or "(None)" while there is none: no sync group line, unlike the other players. */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** The asset check of the players, and "not an aim offset" for a blend space of another kind. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	/** The node's blend space, else the one its BlendSpace pin holds. */
	UAnimationAsset* GetAnimationAsset() const override;
	/** Of the alpha pins, only the one of the alpha input type is seen, labelled with the shaping of its input ("Clamp(Alpha, 0, 1)"); the others stay, hidden. */
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void SetAnimationAsset(UAnimationAsset* Asset) override;
};
