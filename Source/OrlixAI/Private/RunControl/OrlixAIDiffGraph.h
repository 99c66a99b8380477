#pragma once

#include "CoreMinimal.h"
#include "OrlixAIModule.h"

class UBlueprint;
class UEdGraph;

/** Lookups the change-review operations share. */
namespace OrlixAIDiffGraph
{
	/** The comment a diff gives the nodes it marks as added; accept clears it in any letter case. */
	inline const TCHAR* const AddedNodeComment = TEXT("Added by Orlix");

	/** The Blueprint and graph a review state names; false when either no longer resolves. */
	bool ResolveStateGraph(const FString& BlueprintPath, const FString& GraphName, UBlueprint*& OutBlueprint, UEdGraph*& OutGraph);
	/** The main graph of a state, or null. */
	UEdGraph* FindStateGraph(const FOrlixAIModule::FDiffState& State);
	/** Every link of the graph that both its pins hold, once, from its output, in graph and pin order. */
	TArray<FOrlixAIModule::FPinLink> CollectLinks(const UEdGraph& Graph);
	/** Lets open graph editors rebuild their node widgets (so they ask the node factory again) when the graph still resolves. */
	void NotifyStateGraphChanged(const FOrlixAIModule::FDiffState& State);
}
