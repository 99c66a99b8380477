#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_MultiWayBlend.h"

/** "Blend Multi": blends its poses ("Poses_N"), each by its alpha ("DesiredAlphas_N"); poses are added and taken out by the user. */
class UAnimGraphNode_MultiWayBlend : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_MultiWayBlend, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_MultiWayBlend() = default;

	FAnimNode_MultiWayBlend Node;

	/** Adds a pose (and its alpha) after the last. */
	ANIMGRAPH_API virtual void AddPinToBlendNode();
	/** Takes out the pose (and its alpha) Pin stands for; the poses after it move up. */
	ANIMGRAPH_API virtual void RemovePinFromBlendNode(UEdGraphPin* Pin);
	/** After a pose was taken out, its old pins go and those after it move up one index, keeping their links. */
	ANIMGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** A placed node starts with two poses. */
	void PostPlacedNewNode() override;

private:
	/** The index of the pose being taken out, for the next reconstruction; INDEX_NONE otherwise. */
	int32 RemovedPinArrayIndex = INDEX_NONE;

	void RemovePinsFromOldPins(TArray<UEdGraphPin*>& OldPins, int32 RemovedArrayIndex);
};
