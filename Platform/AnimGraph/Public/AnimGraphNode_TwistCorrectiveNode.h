#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_TwistCorrectiveNode.h"

class FCompilerResultsLog;

/** "Twist Corrective Node": drives a curve by the twist between two bones' frames; titled "Twist <curve> = <base>:<twist> ". */
class ANIMGRAPH_API UAnimGraphNode_TwistCorrectiveNode : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_TwistCorrectiveNode, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_TwistCorrectiveNode() = default;

	FAnimNode_TwistCorrectiveNode Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;

protected:
	FText GetControllerDescription() const override;
	/** Warns of a node that names no curve to drive. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }
};
