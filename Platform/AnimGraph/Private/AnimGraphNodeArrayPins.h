#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"

/**
 * After an entry of the node's arrays was taken out (RemovedArrayIndex), drops the old pins of that entry with their
 * links and renames those of later entries to their new index ("BlendPose_2" becomes "BlendPose_1"), so that their
 * links and values carry over. Only the arrays whose pins changed count.
 */
inline void RemoveArrayEntryFromOldPins(const UEdGraphNode& Node, TArray<UEdGraphPin*>& OldPins, int32 RemovedArrayIndex)
{
	TSet<FString> RemovedPropertyNames;
	for (const UEdGraphPin* OldPin : OldPins)
	{
		const FString OldPinName = OldPin->PinName.ToString();
		const int32 UnderscoreIndex = OldPinName.Find(TEXT("_"), ESearchCase::CaseSensitive);
		if (!Node.FindPin(OldPin->PinName) && UnderscoreIndex != INDEX_NONE)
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
			// The entry goes with its links, and is not kept as an orphan.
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
