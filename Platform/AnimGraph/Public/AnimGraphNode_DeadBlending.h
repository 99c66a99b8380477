#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_DeadBlending.h"

/** Smooths the switches blends upstream ask for by dead blending: extrapolating the old pose and blending from it. */
class UAnimGraphNode_DeadBlending : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_DeadBlending, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_DeadBlending() = default;

private:
	FAnimNode_DeadBlending Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
