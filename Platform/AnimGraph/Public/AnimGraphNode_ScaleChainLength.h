#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "BoneControllers/AnimNode_ScaleChainLength.h"

/** "Scale Chain Length": scales a chain of bones to reach a location; a local-space pose in and out. */
class UAnimGraphNode_ScaleChainLength : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_ScaleChainLength, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_ScaleChainLength() = default;

	FAnimNode_ScaleChainLength Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
