#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BlendListBase.h"
#include "AnimNodes/AnimNode_BlendListByInt.h"

/** Plays the pose whose index is "ActiveChildIndex"; poses are added and taken out by the user. */
class UAnimGraphNode_BlendListByInt : public UAnimGraphNode_BlendListBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendListByInt, UAnimGraphNode_BlendListBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	/** Starts with one pose; a placed node gets a second. */
	UAnimGraphNode_BlendListByInt();

	FAnimNode_BlendListByInt Node;

	/** Adds a pose (and its blend time) after the last. */
	ANIMGRAPH_API virtual void AddPinToBlendList();
	/** Takes out the pose (and its blend time) Pin stands for; the poses after it move up. */
	ANIMGRAPH_API virtual void RemovePinFromBlendList(UEdGraphPin* Pin);

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void PostPlacedNewNode() override;
};
