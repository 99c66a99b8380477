/*
 * Records a graph's links before an edit and later tells which of them no longer exist. The
 * constructor fills the list and FindBrokenLinks checks it against the live pins. The nodes are
 * held as plain pointers, so they must still exist when FindBrokenLinks runs.
 */
#include "GraphTools/OrlixAIGraphLinkSnapshot.h"

#include "Dom/JsonObject.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"

FOrlixAIGraphLinkSnapshot::FOrlixAIGraphLinkSnapshot(const UEdGraph& Graph)
{
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		for (const UEdGraphPin* Pin : Node ? Node->Pins : TArray<UEdGraphPin*>())
		{
			if (!Pin || Pin->Direction != EGPD_Output)
			{
				continue;
			}
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				// Walking only the outputs records each link once, and asking the input as well
				// skips a link that just one side holds.
				if (Linked && Linked->GetOwningNodeUnchecked() && Linked->LinkedTo.Contains(Pin))
				{
					Links.Add({Node, Pin->PinId, Pin->PinName, Linked->GetOwningNode(), Linked->PinId, Linked->PinName});
				}
			}
		}
	}
}

TArray<TPair<FString, FString>> FOrlixAIGraphLinkSnapshot::FindBrokenLinks() const
{
	TArray<TPair<FString, FString>> Broken;
	for (const FLink& Link : Links)
	{
		// Pins are looked up again by id, because the pin objects may have been replaced since; an
		// id that is gone counts as a broken link.
		const UEdGraphPin* Output = Link.OutputNode->FindPinById(Link.OutputPinId);
		const UEdGraphPin* Input = Link.InputNode->FindPinById(Link.InputPinId);
		if (!Output || !Input || !Output->LinkedTo.Contains(Input))
		{
			Broken.Add({FString::Printf(TEXT("%s.%s"), *Link.OutputNode->GetName(), *Link.OutputPinName.ToString()),
				FString::Printf(TEXT("%s.%s"), *Link.InputNode->GetName(), *Link.InputPinName.ToString())});
		}
	}
	return Broken;
}

TArray<TSharedPtr<FJsonValue>> FOrlixAIGraphLinkSnapshot::BrokenLinksToJson(const TArray<TPair<FString, FString>>& Links)
{
	TArray<TSharedPtr<FJsonValue>> Values;
	for (const TPair<FString, FString>& Link : Links)
	{
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("output"), Link.Key);
		Entry->SetStringField(TEXT("input"), Link.Value);
		Values.Add(MakeShared<FJsonValueObject>(Entry));
	}
	return Values;
}
