#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_AssetPlayerBase.h"
#include "AnimNodes/AnimNode_SequenceEvaluator.h"

/** Shows a sequence at the time (or frame) it is given; titled "Sequence Evaluator (by time)", offered once per sequence. */
class UAnimGraphNode_SequenceEvaluator : public UAnimGraphNode_AssetPlayerBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_SequenceEvaluator, UAnimGraphNode_AssetPlayerBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_SequenceEvaluator() = default;

	FAnimNode_SequenceEvaluator Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** "Animation|Sequences". */
	FText GetMenuCategory() const override;
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	/** The node's sequence, else the one its Sequence pin holds. */
	UAnimationAsset* GetAnimationAsset() const override;
	bool DoesSupportTimeForTransitionGetter() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void SetAnimationAsset(UAnimationAsset* Asset) override;
};
