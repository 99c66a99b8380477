#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BlendSpaceBase.h"
#include "AnimNodes/AnimNode_BlendSpaceEvaluator.h"

/** Shows a blend space at the normalized time it is given; titled "Blendspace Evaluator 'BS_Walk'", offered once per blend space. */
class UAnimGraphNode_BlendSpaceEvaluator : public UAnimGraphNode_BlendSpaceBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendSpaceEvaluator, UAnimGraphNode_BlendSpaceBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_BlendSpaceEvaluator() = default;

	FAnimNode_BlendSpaceEvaluator Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetTooltipText() const override;
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	/** The node's blend space, else the one its BlendSpace pin holds. */
	UAnimationAsset* GetAnimationAsset() const override;
	bool DoesSupportTimeForTransitionGetter() const override;
	void SetAnimationAsset(UAnimationAsset* Asset) override;
};
