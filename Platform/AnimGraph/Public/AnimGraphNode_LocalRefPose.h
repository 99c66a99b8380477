/*
 * Offers the local-space reference pose as a graph node by specialising a shared base through its
 * constructor, tooltip and title.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_RefPoseBase.h"

/** Gives the reference pose in local space. */
class UAnimGraphNode_LocalRefPose : public UAnimGraphNode_RefPoseBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LocalRefPose, UAnimGraphNode_RefPoseBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	/* The pose output comes from the base classes, as CreateOutputPins is not overridden. */
	UAnimGraphNode_LocalRefPose();

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
