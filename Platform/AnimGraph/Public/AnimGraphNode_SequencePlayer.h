#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_SequencePlayer.h"

/** Plays an animation sequence; the menus offer one per sequence ("Play 'Walk'") besides the bare player. */
class ANIMGRAPH_API UAnimGraphNode_SequencePlayer : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_SequencePlayer, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_SequencePlayer() = default;

	FAnimNode_SequencePlayer Node;

	UAnimationAsset* GetAnimationAsset() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
