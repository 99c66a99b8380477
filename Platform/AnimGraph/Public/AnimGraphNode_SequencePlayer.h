/*
 * Wraps the runtime sequence player as an anim graph node, adding the asset-specific parts:
 * compile-time validation, reading and setting the asset, and the menu entries.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_AssetPlayerBase.h"
#include "Animation/AnimNode_SequencePlayer.h"

/** Plays an animation sequence; the menus offer one per sequence ("Play 'Walk'") besides the bare player. */
class UAnimGraphNode_SequencePlayer : public UAnimGraphNode_AssetPlayerBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_SequencePlayer, UAnimGraphNode_AssetPlayerBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_SequencePlayer() = default;

	/* Held by value, so each graph node has its own player settings. */
	FAnimNode_SequencePlayer Node;

	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	UAnimationAsset* GetAnimationAsset() const override;
	bool DoesSupportTimeForTransitionGetter() const override;
	/* Title and menu category are not overridden here, unlike in the sequence evaluator, so both
	   come from the base classes. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void SetAnimationAsset(UAnimationAsset* Asset) override;
};
