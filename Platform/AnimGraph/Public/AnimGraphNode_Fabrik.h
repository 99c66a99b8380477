#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_Fabrik.h"

/** "FABRIK": moves a bone chain so that its tip reaches the effector transform. */
class UAnimGraphNode_Fabrik : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_Fabrik, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_Fabrik() = default;

	FAnimNode_Fabrik Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;

protected:
	FText GetControllerDescription() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }
};
