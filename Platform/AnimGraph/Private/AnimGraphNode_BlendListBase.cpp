/*
 * Carries the removal of one array entry's pins through node reconstruction. A subclass stores the
 * entry's index in RemovedPinArrayIndex before it calls ReconstructNode.
 */
#include "AnimGraphNode_BlendListBase.h"
#include "AnimGraphNodeArrayPins.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendListBase, UAnimGraphNode_Base, {})

void UAnimGraphNode_BlendListBase::RemovePinsFromOldPins(TArray<UEdGraphPin*>& OldPins, int32 RemovedArrayIndex)
{
	RemoveArrayEntryFromOldPins(*this, OldPins, RemovedArrayIndex);
}

void UAnimGraphNode_BlendListBase::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	Super::ReallocatePinsDuringReconstruction(OldPins);
	if (RemovedPinArrayIndex != INDEX_NONE)
	{
		RemovePinsFromOldPins(OldPins, RemovedPinArrayIndex);
		// Cleared so that the next, unrelated reconstruction drops no pins.
		RemovedPinArrayIndex = INDEX_NONE;
	}
}
