#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_ModifyBone.h"

/** "Transform (Modify) Bone": replaces or adds to a bone's translation, rotation and scale; titled after the bone. */
class ANIMGRAPH_API UAnimGraphNode_ModifyBone : public UAnimGraphNode_SkeletalControlBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_ModifyBone, UAnimGraphNode_SkeletalControlBase, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_ModifyBone() = default;

	FAnimNode_ModifyBone Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;

protected:
	/** The engine's warning for a node set to change nothing (the bone checks need a skeleton's bones, which the stand-in's skeletons lack). */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	FText GetControllerDescription() const override;
	const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }
};
