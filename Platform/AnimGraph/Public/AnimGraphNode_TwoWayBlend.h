#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_TwoWayBlend.h"

/** Blends poses A and B by "Alpha" (or "bAlphaBoolEnabled" or "AlphaCurveName", by the alpha input type); titled "Blend", offered as "Two Way Blend". */
class UAnimGraphNode_TwoWayBlend : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_TwoWayBlend, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_TwoWayBlend() = default;

	FAnimNode_TwoWayBlend BlendNode;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Of the alpha pins, only the one of the alpha input type is seen; the others stay, hidden. */
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
};
