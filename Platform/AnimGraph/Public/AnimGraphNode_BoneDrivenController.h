#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_BoneDrivenController.h"

class FCompilerResultsLog;

/** "Bone Driven Controller": drives parts of a bone (or a curve) from one part of another bone; titled with its mapping ("hand_r.rotateX = elbow_r.rotateY * 2"). */
class ANIMGRAPH_API UAnimGraphNode_BoneDrivenController : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BoneDrivenController, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_BoneDrivenController() = default;

	FAnimNode_BoneDrivenController Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	/** Warns of a driver without its bone or component, and of a driven bone without its bone or components. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;

protected:
	FText GetControllerDescription() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }

	/** How a title names a component of a transform ("translateX", "scaleMax", "(none)"). */
	static FText ComponentTypeToText(EComponentType::Type Component);
};
