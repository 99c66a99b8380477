#include "GraphTools/OrlixAIGraphToolFrame.h"

#include "OrlixAIErrorCodes.h"
#include "OrlixAIModule.h"
#include "OrlixAIUtils.h"

bool FOrlixAIGraphToolRequest::ReadArguments(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	Args = FOrlixAIModule::ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Request body must be valid JSON"));
		return false;
	}
	// A number or bool would convert to text; "blueprint" must be a string.
	if (!Args->HasTypedField<EJson::String>(TEXT("blueprint")) || !Args->TryGetStringField(TEXT("blueprint"), BlueprintText) || BlueprintText.IsEmpty())
	{
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'blueprint' field is required and must be a non-empty string"));
		return false;
	}
	if (!Args->TryGetStringField(TEXT("graph"), GraphText))
	{
		GraphText.Reset();
	}
	return true;
}

bool FOrlixAIGraphToolRequest::ResolveBlueprint(const FHttpResultCallback& OnComplete)
{
	Blueprint = OrlixAIUtils::FindBlueprint(BlueprintText);
	if (!Blueprint)
	{
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::BlueprintNotFound, FString::Printf(TEXT("Blueprint not found: %s"), *BlueprintText));
		return false;
	}
	return true;
}

bool FOrlixAIGraphToolRequest::ResolveGraph(const FHttpResultCallback& OnComplete, bool bSuggestCandidates)
{
	TArray<FString> Candidates;
	Graph = OrlixAIUtils::FindGraph(Blueprint, GraphText, bSuggestCandidates ? &Candidates : nullptr);
	if (!Graph)
	{
		TArray<FString> Suggestions;
		if (!Candidates.IsEmpty())
		{
			Suggestions.Add(FString::Printf(TEXT("Ambiguous name \u2014 address one by path: %s"), *FString::Join(Candidates, TEXT(", "))));
		}
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::GraphNotFound, FString::Printf(TEXT("Graph not found: %s"), *GraphText), Suggestions);
		return false;
	}
	return true;
}
