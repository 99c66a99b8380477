/*
 * Holds the steps that graph tools share: reading the request, finding the Blueprint and graph it
 * names, and compiling and saving after an edit. The request methods are called in order,
 * ReadArguments, ResolveBlueprint, ResolveGraph, because each uses fields the one before has
 * filled. When one returns false it has already sent the error reply, so the caller must stop
 * without sending another.
 */
#include "GraphTools/OrlixAIGraphToolFrame.h"

#include "Engine/Blueprint.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIModule.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIRequestLimits.h"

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
		// "graph" is optional here. A missing one becomes empty text, and it is left to FindGraph
		// in ResolveGraph to decide what that means.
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
	// Candidates are collected only on request. They are used only when no graph was returned, to
	// list the paths that an ambiguous name could stand for.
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

const TCHAR* OrlixAICompilerSeverityName(EMessageSeverity::Type Severity)
{
	switch (Severity)
	{
	case EMessageSeverity::Error:
		return TEXT("error");
	case EMessageSeverity::Warning:
		return TEXT("warning");
	case EMessageSeverity::Info:
		return TEXT("info");
	default:
		return TEXT("note");
	}
}

TArray<TSharedPtr<FJsonValue>> OrlixAICompilerMessagesToJson(const FCompilerResultsLog& Results)
{
	TArray<TSharedPtr<FJsonValue>> Messages;
	for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
	{
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("severity"), OrlixAICompilerSeverityName(Message->GetSeverity()));
		Entry->SetStringField(TEXT("message"), OrlixAIRequestLimits::QuoteMessage(*Message));
		Messages.Add(MakeShared<FJsonValueObject>(Entry));
	}
	return Messages;
}

bool OrlixAICompileAndSaveEditedBlueprint(UBlueprint* Blueprint, TArray<TSharedPtr<FJsonValue>>& OutMessages, FString& OutSaveError)
{
	// Marking comes before the compile, because the edits may have changed nodes and pins, and the
	// compile should work from that new structure.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	FCompilerResultsLog CompileResults(true);
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &CompileResults);
	OutMessages = OrlixAICompilerMessagesToJson(CompileResults);
	// The result speaks of the save alone. A Blueprint with compile errors is still handed to the
	// save, so a caller that needs the compile outcome must read the Blueprint's status or
	// OutMessages.
	return AutoSaveBlueprint(Blueprint, OutSaveError);
}
