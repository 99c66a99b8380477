#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BlendSpaceBase.h"
#include "AnimNodes/AnimNode_BlendSpacePlayer.h"

/** Plays a blend space; titled after it ("Blendspace Player 'BS_Walk'"), offered once per blend space besides the bare player. */
class UAnimGraphNode_BlendSpacePlayer : public UAnimGraphNode_BlendSpaceBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendSpacePlayer, UAnimGraphNode_BlendSpaceBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_BlendSpacePlayer() = default;

	FAnimNode_BlendSpacePlayer Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	/** The node's blend space, else the one its BlendSpace pin holds. */
	UAnimationAsset* GetAnimationAsset() const override;
	bool DoesSupportTimeForTransitionGetter() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void SetAnimationAsset(UAnimationAsset* Asset) override;
};
