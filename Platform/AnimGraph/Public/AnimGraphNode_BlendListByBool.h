#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BlendListBase.h"
#include "AnimNodes/AnimNode_BlendListByBool.h"

/** Picks the true pose ("BlendPose_0") or the false pose ("BlendPose_1") by "bActiveValue". */
class UAnimGraphNode_BlendListByBool : public UAnimGraphNode_BlendListBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendListByBool, UAnimGraphNode_BlendListBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	/** Starts with its two poses, true and false. */
	ANIMGRAPH_API UAnimGraphNode_BlendListByBool();

	FAnimNode_BlendListByBool Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** The first entry is labelled "True", the second "False". */
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
};
