#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_StateResult.h"

/** The result of a transition's custom blend graph: the blended pose, on its input "Result". */
class UAnimGraphNode_CustomTransitionResult : public UAnimGraphNode_StateResult
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_CustomTransitionResult, UAnimGraphNode_StateResult, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_CustomTransitionResult() = default;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
