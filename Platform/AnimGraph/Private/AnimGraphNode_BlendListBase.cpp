#include "AnimGraphNode_BlendListBase.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendListBase, UAnimGraphNode_Base, {})

void UAnimGraphNode_BlendListBase::RemovePinsFromOldPins(TArray<UEdGraphPin*>& OldPins, int32 RemovedArrayIndex)
{
	// Only the members whose pins changed count: the array the entry was taken out of.
	TSet<FString> RemovedPropertyNames;
	for (const UEdGraphPin* OldPin : OldPins)
	{
		const FString OldPinName = OldPin->PinName.ToString();
		const int32 UnderscoreIndex = OldPinName.Find(TEXT("_"), ESearchCase::CaseSensitive);
		if (!FindPin(OldPin->PinName) && UnderscoreIndex != INDEX_NONE)
		{
			RemovedPropertyNames.Add(OldPinName.Left(UnderscoreIndex));
		}
	}
	for (int32 PinIndex = 0; PinIndex < OldPins.Num(); ++PinIndex)
	{
		const FString OldPinName = OldPins[PinIndex]->PinName.ToString();
		const int32 UnderscoreIndex = OldPinName.Find(TEXT("_"), ESearchCase::CaseSensitive);
		if (UnderscoreIndex == INDEX_NONE || !RemovedPropertyNames.Contains(OldPinName.Left(UnderscoreIndex)))
		{
			continue;
		}
		const int32 ArrayIndex = FCString::Atoi(*OldPinName.Mid(UnderscoreIndex + 1));
		if (ArrayIndex == RemovedArrayIndex)
		{
			// The pose goes with its links, and is not kept as an orphan.
			OldPins[PinIndex]->BreakAllPinLinks();
			OldPins[PinIndex]->MarkAsGarbage();
			OldPins.RemoveAt(PinIndex--);
		}
		else if (ArrayIndex > RemovedArrayIndex)
		{
			OldPins[PinIndex]->PinName = FName(*FString::Printf(TEXT("%s_%d"), *OldPinName.Left(UnderscoreIndex), ArrayIndex - 1));
		}
	}
}

void UAnimGraphNode_BlendListBase::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	Super::ReallocatePinsDuringReconstruction(OldPins);
	if (RemovedPinArrayIndex != INDEX_NONE)
	{
		RemovePinsFromOldPins(OldPins, RemovedPinArrayIndex);
		RemovedPinArrayIndex = INDEX_NONE;
	}
}
