#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"

/** Base of the blend lists: one pose ("BlendPose_N") and one blend time ("BlendTime_N") per entry of its runtime node. */
class ANIMGRAPH_API UAnimGraphNode_BlendListBase : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendListBase, UAnimGraphNode_Base, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_BlendListBase() = default;

	/** After a pose was taken out, its old pins go and the pins after it move up one index, keeping their links. */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;

protected:
	/** Drops the old pins of the removed entry and renames those of later entries to their new index. */
	void RemovePinsFromOldPins(TArray<UEdGraphPin*>& OldPins, int32 RemovedArrayIndex);

	/** The index of the entry being taken out, for the next reconstruction; INDEX_NONE otherwise. */
	int32 RemovedPinArrayIndex = INDEX_NONE;
};
