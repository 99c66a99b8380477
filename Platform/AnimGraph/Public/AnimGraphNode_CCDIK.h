#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_CCDIK.h"

/** "CCDIK": bends the chain from its root bone to its tip bone so that the tip reaches the effector; an experimental node. */
class UAnimGraphNode_CCDIK : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_CCDIK, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_CCDIK() = default;

	FAnimNode_CCDIK Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;

protected:
	FText GetControllerDescription() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }
};
