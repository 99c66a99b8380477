#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_TwoBoneIK.h"

/** "Two Bone IK": bends a limb so that its end reaches the effector; titled after the IK bone. */
class UAnimGraphNode_TwoBoneIK : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_TwoBoneIK, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_TwoBoneIK() = default;

	FAnimNode_TwoBoneIK Node;

	/** Draws the limb's chain and targets in the preview (a setting of the editor only). */
	bool bEnableDebugDraw = false;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }

protected:
	FText GetControllerDescription() const override;
};
