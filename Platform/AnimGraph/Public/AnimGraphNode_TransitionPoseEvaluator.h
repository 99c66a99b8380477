#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_TransitionPoseEvaluator.h"

/**
 * The source or destination pose of a transition in its custom blend graph. The graph's schema makes one of each; the
 * palette never offers them, and there they can be neither deleted nor duplicated.
 */
class UAnimGraphNode_TransitionPoseEvaluator : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_TransitionPoseEvaluator, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_TransitionPoseEvaluator() = default;

	FAnimNode_TransitionPoseEvaluator Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	bool CanDuplicateNode() const override { return false; }
	/** Only where it belongs: one that found its way into another graph can go. */
	bool CanUserDeleteNode() const override;
	FText GetMenuCategory() const override;
	/** Offers nothing: the custom blend graph makes its evaluators itself. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
