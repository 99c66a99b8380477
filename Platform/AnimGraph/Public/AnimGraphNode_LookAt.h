#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_LookAt.h"

/** "Look At": turns a bone to face a target bone, socket or location; titled after the bone. */
class UAnimGraphNode_LookAt : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LookAt, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_LookAt() = default;

	FAnimNode_LookAt Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;

protected:
	FText GetControllerDescription() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }
};
