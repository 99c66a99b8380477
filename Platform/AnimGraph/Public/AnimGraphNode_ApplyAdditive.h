#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_ApplyAdditive.h"

/** Adds the "Additive" pose onto the "Base" pose by "Alpha" (or "bAlphaBoolEnabled" or "AlphaCurveName", by the alpha input type). */
class UAnimGraphNode_ApplyAdditive : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_ApplyAdditive, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_ApplyAdditive() = default;

	FAnimNode_ApplyAdditive Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Of the alpha pins, only the one of the alpha input type is seen; the others stay, hidden. */
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
};
