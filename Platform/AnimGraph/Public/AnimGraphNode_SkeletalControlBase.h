#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"

struct FAnimNode_SkeletalControlBase;

/**
 * Base of the nodes that change bones of a pose rather than make or blend poses: they take and give a pose in
 * component space, and of their alpha pins show only the one of the alpha input type.
 */
class ANIMGRAPH_API UAnimGraphNode_SkeletalControlBase : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_SkeletalControlBase, UAnimGraphNode_Base, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_SkeletalControlBase() = default;

	FText GetTooltipText() const override;
	/** The pose output "Pose", in component space. */
	void CreateOutputPins() override;
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;

protected:
	/** What the control does ("Two Bone IK"), the start of its titles. */
	virtual FText GetControllerDescription() const;
	/** The runtime node of the control; each control returns its own (the base class has none). */
	virtual const FAnimNode_SkeletalControlBase* GetNode() const { return nullptr; }
};
