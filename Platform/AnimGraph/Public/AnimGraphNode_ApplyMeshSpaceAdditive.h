#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_ApplyMeshSpaceAdditive.h"

/** Adds the "Additive" pose onto the "Base" pose in mesh space, by "Alpha" (or "bAlphaBoolEnabled" or "AlphaCurveName", by the alpha input type). */
class UAnimGraphNode_ApplyMeshSpaceAdditive : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_ApplyMeshSpaceAdditive, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_ApplyMeshSpaceAdditive() = default;

	FAnimNode_ApplyMeshSpaceAdditive Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Of the alpha pins, only the one of the alpha input type is seen, labelled with the shaping of its input ("Clamp(Alpha, 0, 1)"); the others stay, hidden. */
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
};
