#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_Slot.h"

/** Plays the montages of its slot over its "Source" pose; titled after the slot ("Slot 'DefaultSlot'"). */
class UAnimGraphNode_Slot : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_Slot, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_Slot() = default;

	FAnimNode_Slot Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
