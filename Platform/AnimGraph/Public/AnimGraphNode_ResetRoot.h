#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_ResetRoot.h"

/** "Reset Root Transform": puts the root back to its reference transform, the root's children kept where they are. */
class UAnimGraphNode_ResetRoot : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_ResetRoot, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_ResetRoot() = default;

	FAnimNode_ResetRoot Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;

protected:
	FText GetControllerDescription() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }
};
