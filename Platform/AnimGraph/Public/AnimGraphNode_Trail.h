#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_Trail.h"

/** "Trail controller": lets a bone chain trail behind its motion; titled after the trail bone. */
class UAnimGraphNode_Trail : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_Trail, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_Trail() = default;

	FAnimNode_Trail Node;

	void PostLoad() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	/** A changed chain resizes its limits; a changed input processing relabels the relaxation speed scale's pin. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

protected:
	FText GetControllerDescription() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }
	/** A shown RelaxationSpeedScale pin is labelled with the processing its value gets. */
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
};
