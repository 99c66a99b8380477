// Lookups the change-review operations share.

#include "RunControl/OrlixAIDiffGraph.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "OrlixAIUtils.h"

// Turns the Blueprint path and graph name that a review stores into live objects, looked up afresh
// on each call, so no pointer is kept here between operations. Finding and notifying both go
// through the one resolver, which sets the graph to null when the Blueprint is not found;
// collecting links works on a graph the caller already holds.
bool OrlixAIDiffGraph::ResolveStateGraph(const FString& BlueprintPath, const FString& GraphName, UBlueprint*& OutBlueprint, UEdGraph*& OutGraph)
{
	OutBlueprint = OrlixAIUtils::FindBlueprint(BlueprintPath);
	OutGraph = OutBlueprint ? OrlixAIUtils::FindGraph(OutBlueprint, GraphName) : nullptr;
	return OutGraph != nullptr;
}

UEdGraph* OrlixAIDiffGraph::FindStateGraph(const FOrlixAIModule::FDiffState& State)
{
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	ResolveStateGraph(State.BlueprintPath, State.GraphName, Blueprint, Graph);
	return Graph;
}

TArray<FOrlixAIModule::FPinLink> OrlixAIDiffGraph::CollectLinks(const UEdGraph& Graph)
{
	TArray<FOrlixAIModule::FPinLink> Links;
	for (const UEdGraphNode* Node : Graph.Nodes)
	{
		if (!Node)
		{
			continue;
		}
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// Both pins hold the link, so walking outputs alone lists it once: a link from A to B
			// is added at A's output and passed over at B's input.
			if (!Pin || Pin->Direction != EGPD_Output)
			{
				continue;
			}
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				// A one-sided link is no link the graph runs; the sanitising of imports drops such leftovers.
				if (Linked && Linked->GetOwningNodeUnchecked() && Linked->LinkedTo.Contains(Pin))
				{
					Links.Add({Node->NodeGuid, Pin->PinName.ToString(), Linked->GetOwningNode()->NodeGuid, Linked->PinName.ToString()});
				}
			}
		}
	}
	return Links;
}

void OrlixAIDiffGraph::NotifyStateGraphChanged(const FOrlixAIModule::FDiffState& State)
{
	if (UEdGraph* Graph = FindStateGraph(State))
	{
		Graph->NotifyGraphChanged();
	}
}
