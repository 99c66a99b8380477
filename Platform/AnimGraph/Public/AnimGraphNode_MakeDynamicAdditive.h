/*
 * Wraps the runtime node that subtracts one pose from another, adding only a tooltip and title.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_MakeDynamicAdditive.h"

/** Makes an additive pose from two poses ("Additive" less "Base"). */
class UAnimGraphNode_MakeDynamicAdditive : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_MakeDynamicAdditive, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_MakeDynamicAdditive() = default;

	/* When both inputs hold the same pose the difference is nothing, so applying the result
	   changes nothing. */
	FAnimNode_MakeDynamicAdditive Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
