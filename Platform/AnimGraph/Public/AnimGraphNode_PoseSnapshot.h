/*
 * Puts the runtime pose snapshot node into anim graphs, supplying just its texts (tooltip, title
 * and menu category); all other behaviour is inherited from UAnimGraphNode_Base.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_PoseSnapshot.h"

/** "Pose Snapshot": gives a snapshot pose in local space. */
class UAnimGraphNode_PoseSnapshot : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_PoseSnapshot, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_PoseSnapshot() = default;

	FAnimNode_PoseSnapshot Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
};
