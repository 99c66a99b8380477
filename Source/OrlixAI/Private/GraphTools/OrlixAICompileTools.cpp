// The compile tool: the engine compiler's messages and the exec paths that can never run.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIGraphDiagnostics.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Logging/TokenizedMessage.h"
#include "Server/OrlixAIRequestLimits.h"

// Compiles one Blueprint and replies with the compiler's messages, their error and warning counts,
// and warnings about exec paths that cannot run. ReadArguments and ResolveBlueprint come first and
// send their own error reply, so the handler returns at once when either fails. The graph scan
// runs after the compile, over the list that GetAllGraphs fills, and adds its field only when it
// found something. A Blueprint that does not compile still goes out through SendSuccess: the
// outcome stands in the "success" and "status" fields of the data.
bool FOrlixAIModule::HandleCompile(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	if (!Tool.ReadArguments(Request, OnComplete) || !Tool.ResolveBlueprint(OnComplete))
	{
		return true;
	}
	FCompilerResultsLog Results(true);
	FKismetEditorUtilities::CompileBlueprint(Tool.Blueprint, EBlueprintCompileOptions::None, &Results);

	int32 ErrorCount = 0;
	int32 WarningCount = 0;
	TArray<TSharedPtr<FJsonValue>> Messages;
	for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
	{
		const EMessageSeverity::Type Severity = Message->GetSeverity();
		// Performance warnings and notes are reported but count as neither errors nor warnings.
		const TCHAR* SeverityName = TEXT("info");
		if (Severity == EMessageSeverity::Error)
		{
			SeverityName = TEXT("error");
			++ErrorCount;
		}
		else if (Severity == EMessageSeverity::Warning)
		{
			SeverityName = TEXT("warning");
			++WarningCount;
		}
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("severity"), SeverityName);
		Entry->SetStringField(TEXT("message"), OrlixAIRequestLimits::QuoteMessage(*Message));
		Messages.Add(MakeShared<FJsonValueObject>(Entry));
	}

	TArray<UEdGraph*> Graphs;
	Tool.Blueprint->GetAllGraphs(Graphs);
	TArray<FString> Unreachable;
	for (const UEdGraph* Graph : Graphs)
	{
		if (Graph)
		{
			Unreachable.Append(DetectUnreachableExecNodes(Graph));
		}
	}

	// The verdict comes from the Blueprint's status, not from ErrorCount. A status other than
	// BS_Error counts as compiled, so a compile that ends with two warnings replies "compiled"
	// with "warnings" at 2.
	const bool bCompiled = Tool.Blueprint->Status != BS_Error;
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetBoolField(TEXT("success"), bCompiled);
	Data->SetStringField(TEXT("status"), bCompiled ? TEXT("compiled") : TEXT("error"));
	Data->SetNumberField(TEXT("errors"), ErrorCount);
	Data->SetNumberField(TEXT("warnings"), WarningCount);
	Data->SetArrayField(TEXT("messages"), Messages);
	if (!Unreachable.IsEmpty())
	{
		TArray<TSharedPtr<FJsonValue>> Warnings;
		for (const FString& Warning : Unreachable)
		{
			Warnings.Add(MakeShared<FJsonValueString>(Warning));
		}
		Data->SetArrayField(TEXT("unreachable_node_warnings"), Warnings);
	}
	SendSuccess(OnComplete, Data);
	return true;
}
