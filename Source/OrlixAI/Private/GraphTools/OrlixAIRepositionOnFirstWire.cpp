// Reposition on first wire: agent nodes that placement parked move beside what they are first wired to.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "OrlixAILayout.h"

namespace
{
	/** True when the node has a parked record and stands exactly where it was parked. */
	bool RepositionIsStillParked(const TMap<FGuid, FIntPoint>& Parked, const UEdGraphNode* Node)
	{
		const FIntPoint* Position = Parked.Find(Node->NodeGuid);
		return Position && Position->X == Node->NodePosX && Position->Y == Node->NodePosY;
	}
}

void FOrlixAIModule::MaybeRepositionOnFirstWire(UEdGraph* Graph, const FString& Blueprint, UEdGraphNode* Node, UEdGraphNode* OtherNode)
{
	FDiffState* State = Graph && Node ? GetActiveDiffState() : nullptr;
	if (!State || !State->UnanchoredSpawns.Contains(Node->NodeGuid))
	{
		return;
	}
	// A wire between two parked nodes moves neither; the pair moves when one is wired to a node that is not parked.
	if (OtherNode && State->UnanchoredSpawns.Contains(OtherNode->NodeGuid))
	{
		return;
	}
	TMap<FGuid, FIntPoint>& Parked = State->UnanchoredSpawns;
	if (!RepositionIsStillParked(Parked, Node) || !IsAgentCreatedNode(Blueprint, Node))
	{
		// Moved by someone since it was parked, or not the agent's: it stays where it is, for good.
		Parked.Remove(Node->NodeGuid);
		return;
	}

	TSet<UEdGraphNode*> Island = {Node};
	TArray<UEdGraphNode*> Pending = {Node};
	while (!Pending.IsEmpty())
	{
		const UEdGraphNode* Member = Pending.Pop(EAllowShrinking::No);
		for (const UEdGraphPin* Pin : Member->Pins)
		{
			if (!Pin)
			{
				continue;
			}
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				UEdGraphNode* Neighbour = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
				if (Neighbour && !Island.Contains(Neighbour) && RepositionIsStillParked(Parked, Neighbour) && IsAgentCreatedNode(Blueprint, Neighbour))
				{
					Island.Add(Neighbour);
					Pending.Push(Neighbour);
				}
			}
		}
	}
	for (UEdGraphNode* Member : Island)
	{
		Parked.Remove(Member->NodeGuid);
		Member->Modify();
	}
	FOrlixAILayout::PlaceNewNodes(Graph, Island, nullptr, true);
}
