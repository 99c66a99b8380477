#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HttpResultCallback.h"
#include "HttpServerRequest.h"
#include "Logging/TokenizedMessage.h"

class FCompilerResultsLog;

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

/** The word a tool reply gives a compiler message's severity: error, warning, info, or note for any other. */
const TCHAR* OrlixAICompilerSeverityName(EMessageSeverity::Type Severity);

/** The compiler's messages as {"severity", "message"} objects, in order, each quoted as OrlixAIRequestLimits::QuoteMessage quotes it. */
TArray<TSharedPtr<FJsonValue>> OrlixAICompilerMessagesToJson(const FCompilerResultsLog& Results);

/**
 * Marks an edited Blueprint structurally modified, compiles and saves it, with the compiler's messages as JSON in
 * OutMessages; false, with the save's error in OutSaveError, when the save failed.
 */
bool OrlixAICompileAndSaveEditedBlueprint(UBlueprint* Blueprint, TArray<TSharedPtr<FJsonValue>>& OutMessages, FString& OutSaveError);
