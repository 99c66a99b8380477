#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"
#include "Misc/Guid.h"

class UEdGraph;
class UEdGraphNode;

/**
 * The links of a graph at one moment, to tell after an edit which of them it broke: a schema lets an exec output
 * and a data input hold one link, so wiring a new one to either replaces the old without a word. Links are kept by
 * the nodes and pin ids of their ends, which outlive a node's pins being made again.
 */
class FOrlixAIGraphLinkSnapshot
{
public:
	/** Every link of the graph that both its pins hold, once, from its output. */
	explicit FOrlixAIGraphLinkSnapshot(const UEdGraph& Graph);

	/** The links of the snapshot that are gone now, as "Node.Pin" of their output and input, in graph order. */
	TArray<TPair<FString, FString>> FindBrokenLinks() const;

	/** The "broken_links" array of a reply: one object per link with its "output" and "input". */
	static TArray<TSharedPtr<FJsonValue>> BrokenLinksToJson(const TArray<TPair<FString, FString>>& Links);

private:
	struct FLink
	{
		UEdGraphNode* OutputNode = nullptr;
		FGuid OutputPinId;
		FName OutputPinName;
		UEdGraphNode* InputNode = nullptr;
		FGuid InputPinId;
		FName InputPinName;
	};

	TArray<FLink> Links;
};
