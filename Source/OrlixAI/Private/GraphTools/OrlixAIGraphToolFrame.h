#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HttpResultCallback.h"
#include "HttpServerRequest.h"

class UBlueprint;
class UEdGraph;

/**
 * The preamble every graph tool begins with: the body as a JSON object, the "blueprint" argument, its Blueprint
 * and, for the tools that work on one graph, the graph that "graph" addresses. Each step that fails has already
 * replied with its error envelope when it returns false; nothing in the editor is touched before it passes.
 */
struct FOrlixAIGraphToolRequest
{
	TSharedPtr<FJsonObject> Args;
	/** The "blueprint" and "graph" arguments as the request gave them ("graph" empty when absent). */
	FString BlueprintText;
	FString GraphText;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;

	/** Parses the body (INVALID_JSON) and reads "blueprint" (MISSING_FIELD) and "graph". */
	bool ReadArguments(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** Looks the Blueprint up (BLUEPRINT_NOT_FOUND). */
	bool ResolveBlueprint(const FHttpResultCallback& OnComplete);
	/**
	 * Looks the graph up (GRAPH_NOT_FOUND). With bSuggestCandidates an ambiguous address replies with the
	 * candidate paths to choose from; otherwise the code's default suggestions are sent.
	 */
	bool ResolveGraph(const FHttpResultCallback& OnComplete, bool bSuggestCandidates);
};
