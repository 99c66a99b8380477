// Lookups the change-review operations share.

#include "RunControl/OrlixAIDiffGraph.h"

#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "OrlixAIUtils.h"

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

void OrlixAIDiffGraph::NotifyStateGraphChanged(const FOrlixAIModule::FDiffState& State)
{
	if (UEdGraph* Graph = FindStateGraph(State))
	{
		Graph->NotifyGraphChanged();
	}
}
