// The graph edit tool: a batch of wiring, pin-default, property, visibility and deletion edits in one undo step.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphSchema.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIEditGraphBatch.h"
#include "GraphTools/OrlixAIGraphDiagnostics.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "Module/OrlixAIAtomicBatch.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAILog.h"
#include "ScopedTransaction.h"
#include "Server/OrlixAIReplyEnvelope.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Server/OrlixAIToolHints.h"

// Applies a list of edits to one Blueprint graph, in order and inside one editor transaction, then
// replies with the results and the compile outcome. The batch object indexes the graph's nodes by
// name once, and the operations find their nodes through that index. Connect and disconnect are
// carried out here, after both ends are resolved; the other actions go to OrlixAINodeEditActions.
// A failed operation does not stop the ones after it. At the end an atomic batch with a failure is
// taken back; otherwise the Blueprint is compiled and saved once for the whole batch.
FOrlixAIEditGraphBatch::FOrlixAIEditGraphBatch(UBlueprint* InBlueprint, UEdGraph* InGraph) : Blueprint(InBlueprint), Graph(InGraph)
{
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (Node)
		{
			NodesByName.Add(Node->GetName(), Node);
		}
	}
}

UEdGraphNode* FOrlixAIEditGraphBatch::FindNode(const FString& Name) const
{
	// Find returns a pointer to the map's value, or null for an unknown name, so it must be tested
	// before it is dereferenced.
	UEdGraphNode* const* Found = NodesByName.Find(Name);
	return Found ? *Found : nullptr;
}

UEdGraphPin* FOrlixAIEditGraphBatch::FindPin(const UEdGraphNode* Node, const FString& PinName, EEdGraphPinDirection Direction)
{
	for (UEdGraphPin* Pin : Node->Pins)
	{
		// The direction is part of the match because a node may have an input and an output of the
		// same name; without it a connect could pick the wrong side.
		if (Pin && Pin->Direction == Direction && Pin->PinName.ToString().Equals(PinName, ESearchCase::IgnoreCase))
		{
			return Pin;
		}
	}
	return nullptr;
}

FString FOrlixAIEditGraphBatch::ReadText(const FJsonObject& Operation, const TCHAR* Field)
{
	FString Text;
	return Operation.TryGetStringField(Field, Text) ? Text : FString();
}

bool FOrlixAIEditGraphBatch::Fail(FJsonObject& Result, const TCHAR* ErrorCode, const FString& Message, const TArray<FString>& Suggestions)
{
	// Returning false lets a caller write the failure and leave in one statement, as in "return
	// Fail(...)".
	OrlixAIReplyEnvelope::WriteOperationFailure(Result, ErrorCode, Message, Suggestions);
	return false;
}

namespace
{
	/** The pins a connect or disconnect names: the source's output and the target's input. */
	struct FEditGraphWireEnds
	{
		UEdGraphNode* SourceNode = nullptr;
		UEdGraphNode* TargetNode = nullptr;
		UEdGraphPin* SourcePin = nullptr;
		UEdGraphPin* TargetPin = nullptr;
	};

	// Resolves in the order source node, target node, source pin, target pin and stops at the
	// first that is missing, so Result names one problem at a time. Out may be partly filled on
	// failure; its four pointers are all set only when this returns true, and the connect and
	// disconnect helpers rely on that.
	bool EditGraphResolveWireEnds(const FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result, FEditGraphWireEnds& Out)
	{
		const FString SourceNode = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("source_node"));
		const FString SourcePin = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("source_pin"));
		const FString TargetNode = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("target_node"));
		const FString TargetPin = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("target_pin"));
		Out.SourceNode = Batch.FindNode(SourceNode);
		if (!Out.SourceNode)
		{
			return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::NodeNotFound, FString::Printf(TEXT("Source node not found: %s"), *SourceNode), {OrlixAIToolHints::NodeNames()});
		}
		Out.TargetNode = Batch.FindNode(TargetNode);
		if (!Out.TargetNode)
		{
			return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::NodeNotFound, FString::Printf(TEXT("Target node not found: %s"), *TargetNode), {OrlixAIToolHints::NodeNames()});
		}
		// The source is looked up among outputs and the target among inputs. A request that names
		// the two ends the wrong way round therefore fails here with PinNotFound, before the
		// schema is asked.
		Out.SourcePin = FOrlixAIEditGraphBatch::FindPin(Out.SourceNode, SourcePin, EGPD_Output);
		if (!Out.SourcePin)
		{
			return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::PinNotFound, FString::Printf(TEXT("Source pin not found: %s.%s (output)"), *SourceNode, *SourcePin),
				{OrlixAIToolHints::PinNames()});
		}
		Out.TargetPin = FOrlixAIEditGraphBatch::FindPin(Out.TargetNode, TargetPin, EGPD_Input);
		if (!Out.TargetPin)
		{
			return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::PinNotFound, FString::Printf(TEXT("Target pin not found: %s.%s (input)"), *TargetNode, *TargetPin),
				{OrlixAIToolHints::PinNames()});
		}
		return true;
	}

	/** Links the pins through the graph's schema, which applies its own verdict (an occupied pose input lets its old link go). */
	bool EditGraphConnect(const FOrlixAIEditGraphBatch& Batch, const FEditGraphWireEnds& Ends, FJsonObject& Result)
	{
		const UEdGraphSchema* Schema = Batch.Graph->GetSchema();
		FText Reason;
		bool bMade = false;
		if (!Schema)
		{
			Reason = NSLOCTEXT("OrlixAI", "EditGraphNoSchema", "Graph has no schema");
		}
		else
		{
			// The verdict is asked for first because TryCreateConnection returns only a bool; the
			// response carries the text that explains a refusal.
			const FPinConnectionResponse Response = Schema->CanCreateConnection(Ends.SourcePin, Ends.TargetPin);
			Reason = Response.Message;
			// Only a disallowing response stops the attempt. Verdicts that break old links or need
			// a conversion node go on to TryCreateConnection, which has the last word.
			bMade = Response.Response != CONNECT_RESPONSE_DISALLOW && Schema->TryCreateConnection(Ends.SourcePin, Ends.TargetPin);
		}
		if (!bMade)
		{
			// The schema may refuse without giving a message, and the reply must still state some
			// reason.
			const FString ReasonText = Reason.IsEmpty() ? FString(TEXT("pins may be incompatible")) : Reason.ToString();
			return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::ConnectionFailed, FString::Printf(TEXT("Connection failed: %s"), *ReasonText),
				{TEXT("Check pin types/direction. A conversion node may be needed (e.g. Conv_DoubleToString).")});
		}
		// As the editor's drag of a wire does: a node whose pins follow its links (a Select on the enumeration wired
		// to its index, a macro's wildcards) makes them again now.
		Ends.SourceNode->NodeConnectionListChanged();
		// Either node may rebuild its pins in these calls, so the pin pointers in Ends must not be
		// used after them. The handler goes on with the two nodes only.
		Ends.TargetNode->NodeConnectionListChanged();
		Result.SetBoolField(TEXT("success"), true);
		return true;
	}

	/**
	 * Breaks the link through the graph's schema, as the editor's Break Link does (the nodes hear of it: a reroute node
	 * takes its type again from what is left); LINK_NOT_FOUND, with nothing changed, when the pins are not linked.
	 */
	bool EditGraphDisconnect(const FOrlixAIEditGraphBatch& Batch, const FEditGraphWireEnds& Ends, FJsonObject& Result)
	{
		// This test comes before the schema lookup, so unlinked pins report LinkNotFound even in a
		// graph without a schema.
		if (!Ends.SourcePin->LinkedTo.Contains(Ends.TargetPin))
		{
			return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::LinkNotFound,
				FString::Printf(TEXT("No link to disconnect: %s.%s is not linked to %s.%s"), *Ends.SourceNode->GetName(), *Ends.SourcePin->GetName(),
					*Ends.TargetNode->GetName(), *Ends.TargetPin->GetName()),
				{OrlixAIToolHints::NodeNames()});
		}
		const UEdGraphSchema* Schema = Batch.Graph->GetSchema();
		if (!Schema)
		{
			return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::ConnectionFailed, TEXT("Disconnect failed: Graph has no schema"));
		}
		Schema->BreakSinglePinLink(Ends.SourcePin, Ends.TargetPin);
		Result.SetBoolField(TEXT("success"), true);
		return true;
	}

	/** The edit tool's name for a compiler message's severity: performance warnings and any other kind are notes. */
	TArray<TSharedPtr<FJsonValue>> EditGraphStringValues(const TArray<FString>& Texts)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const FString& Text : Texts)
		{
			Values.Add(MakeShared<FJsonValueString>(Text));
		}
		return Values;
	}

	const TCHAR* const EditGraphActionList = TEXT("Valid actions: connect, disconnect, set_pin_default, set_node_property, set_pin_visibility, delete_node");
}

bool FOrlixAIModule::HandleEditGraph(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	// The checks run left to right and each later one needs what the earlier one stored: the
	// arguments, then the Blueprint, then the graph. Passing false asks for no candidate list, so
	// a graph that is not found is reported without path suggestions.
	if (!Tool.ReadArguments(Request, OnComplete) || !Tool.ResolveBlueprint(OnComplete) || !Tool.ResolveGraph(OnComplete, false))
	{
		// True tells the HTTP router that the request was handled. It is returned on the error
		// paths too, where the reply has already been sent.
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Operations = nullptr;
	if (!Tool.Args->TryGetArrayField(TEXT("operations"), Operations))
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'operations' array is required"));
		return true;
	}
	// The count is checked before the transaction opens, so a list that is too long changes
	// nothing in the graph.
	if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyOperations, TEXT("operations"), Operations->Num(), OrlixAIRequestLimits::MaxOperations))
	{
		return true;
	}
	bool bAtomic = false;
	if (!Tool.Args->TryGetBoolField(TEXT("atomic"), bAtomic))
	{
		bAtomic = false;
	}
	// The name index is taken here, before the first edit. An operation can therefore address only
	// nodes that were in the graph when the batch began.
	FOrlixAIEditGraphBatch Batch(Tool.Blueprint, Tool.Graph);
	// Re-placement on first wire drops parked records as it goes; a batch taken back puts them back with its nodes.
	TOptional<TMap<FGuid, FIntPoint>> ParkedAtStart;
	if (const FDiffState* State = bAtomic ? GetActiveDiffState() : nullptr)
	{
		// This is a copy of the map, not a reference, so it keeps the starting records while the
		// operations change the live ones. It stays unset for a batch that is not atomic or when
		// there is no active diff state.
		ParkedAtStart.Emplace(State->UnanchoredSpawns);
	}

	const FText Title = NSLOCTEXT("OrlixAI", "EditGraph", "Orlix: Edit Graph");
	// Declared before the transaction so that it exists before anything is recorded. Locals are
	// destroyed in reverse order, so on a normal return the transaction also ends first.
	const FOrlixAIAtomicBatch AtomicBatch;
	TOptional<FScopedTransaction> Transaction;
	Transaction.Emplace(Title);
	// Modify records an object's state in the open transaction, so it has to run before the first
	// edit for undo to have something to return to.
	Batch.Graph->Modify(true);
	Batch.Blueprint->Modify(true);

	int32 Succeeded = 0;
	int32 Failed = 0;
	OrlixAIRequestLimits::FListedResults Results;
	for (const TSharedPtr<FJsonValue>& Element : *Operations)
	{
		// The engine's accessor reads any other JSON value as an empty object: such an operation has no action.
		const TSharedPtr<FJsonObject> Operation = Element.IsValid() ? Element->AsObject() : nullptr;
		// A null element is passed over without a result and counts as neither succeeded nor
		// failed, so the two counts can add up to less than the length of the request's array.
		if (!Operation.IsValid())
		{
			continue;
		}
		const TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
		const FString Action = FOrlixAIEditGraphBatch::ReadText(*Operation, TEXT("action"));
		bool bSucceeded = false;
		if (Action.IsEmpty())
		{
			bSucceeded = FOrlixAIEditGraphBatch::Fail(*Result, OrlixAIErrorCodes::MissingField, TEXT("'action' field is required"));
		}
		else
		{
			// The action is written before the dispatch, so a failed or unknown action is named in
			// its result as well. Only an operation without an action lacks this field.
			Result->SetStringField(TEXT("action"), OrlixAIRequestLimits::Quote(Action));
			const bool bConnect = Action.Equals(TEXT("connect"), ESearchCase::IgnoreCase);
			FEditGraphWireEnds Ends;
			if (bConnect || Action.Equals(TEXT("disconnect"), ESearchCase::IgnoreCase))
			{
				// The short circuit matters: Ends is used only after it was resolved completely.
				// When resolving fails, Result already holds the error.
				bSucceeded = EditGraphResolveWireEnds(Batch, *Operation, *Result, Ends)
					&& (bConnect ? EditGraphConnect(Batch, Ends, *Result) : EditGraphDisconnect(Batch, Ends, *Result));
				if (bSucceeded && bConnect)
				{
					// Called once for each end with the roles swapped, since either node may be
					// the one that is getting its first wire. A disconnect or a failed connect
					// does not come here.
					MaybeRepositionOnFirstWire(Batch.Graph, Tool.BlueprintText, Ends.SourceNode, Ends.TargetNode);
					MaybeRepositionOnFirstWire(Batch.Graph, Tool.BlueprintText, Ends.TargetNode, Ends.SourceNode);
				}
			}
			else if (Action.Equals(TEXT("set_pin_default"), ESearchCase::IgnoreCase))
			{
				bSucceeded = OrlixAINodeEditActions::SetPinDefault(Batch, *Operation, *Result);
			}
			else if (Action.Equals(TEXT("delete_node"), ESearchCase::IgnoreCase))
			{
				bSucceeded = OrlixAINodeEditActions::DeleteNode(Batch, *Operation, *Result);
			}
			else if (Action.Equals(TEXT("set_node_property"), ESearchCase::IgnoreCase))
			{
				bSucceeded = OrlixAINodeEditActions::SetNodeProperty(Batch, *Operation, *Result);
			}
			else if (Action.Equals(TEXT("set_pin_visibility"), ESearchCase::IgnoreCase))
			{
				bSucceeded = OrlixAINodeEditActions::SetPinVisibility(Batch, *Operation, *Result);
			}
			else
			{
				// The name comes from the request, so it is quoted before it goes into the
				// message, and the valid actions are given as the suggestion.
				bSucceeded = FOrlixAIEditGraphBatch::Fail(*Result, OrlixAIErrorCodes::UnknownAction, FString::Printf(TEXT("Unknown action: %s"), *OrlixAIRequestLimits::Quote(Action)), {EditGraphActionList});
			}
		}
		if (bSucceeded)
		{
			++Succeeded;
		}
		else
		{
			++Failed;
		}
		Results.Add(Result);
	}

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	FString NotRolledBack;
	// One failure is enough to take back an atomic batch. Without "atomic" the operations that
	// succeeded stay and the failures are only reported.
	if (bAtomic && Failed > 0)
	{
		// The transaction must be closed before TakeBack, because the editor can undo only a
		// finished transaction. The same title is passed on to it.
		Transaction.Reset();
		if (AtomicBatch.TakeBack(Title, NotRolledBack))
		{
			// The diff state is fetched again instead of keeping the pointer from the start of the
			// batch, and it may be null by now.
			if (FDiffState* State = ParkedAtStart.IsSet() ? GetActiveDiffState() : nullptr)
			{
				State->UnanchoredSpawns = ParkedAtStart.GetValue();
			}
			// With five operations of which two failed, the reply says 0 succeeded and 2 failed,
			// because the other three were undone. The entries in "results" are written as each
			// operation left them. This path returns before the compile and save below.
			Data->SetNumberField(TEXT("operations_succeeded"), 0);
			Data->SetNumberField(TEXT("operations_failed"), Failed);
			Data->SetBoolField(TEXT("rolled_back"), true);
			Results.WriteTo(*Data, TEXT("results"));
			Data->SetStringField(TEXT("message"),
				FString::Printf(TEXT("atomic mode: %d operation(s) failed; all changes rolled back, graph unchanged. Fix the failing operations and resend the full batch."), Failed));
			SendSuccess(OnComplete, Data);
			return true;
		}
		// The edits stay: the batch ends as any batch does, and the reply says what happened instead.
		UE_LOG(LogOrlixAI, Warning, TEXT("edit_graph: the atomic batch on %s could not be taken back: %s"), *Tool.BlueprintText, *NotRolledBack);
	}

	TArray<TSharedPtr<FJsonValue>> Messages;
	FString SaveError;
	// Runs once after all operations, also when some or all of them failed. If the save fails, an
	// error reply is sent in place of the results collected so far.
	if (!OrlixAICompileAndSaveEditedBlueprint(Batch.Blueprint, Messages, SaveError))
	{
		SendUnsavedChangeError(OnComplete, SaveError);
		return true;
	}
	Data->SetNumberField(TEXT("operations_succeeded"), Succeeded);
	Data->SetNumberField(TEXT("operations_failed"), Failed);
	Results.WriteTo(*Data, TEXT("results"));
	// Compile errors do not turn the reply into an error: the edits are already saved, and the
	// caller reads this field and the messages.
	Data->SetBoolField(TEXT("compile_success"), Batch.Blueprint->Status != BS_Error);
	Data->SetArrayField(TEXT("compile_messages"), Messages);
	// The two graph checks run after the compile, so they describe the graph as it now stands,
	// including nodes that this batch did not touch.
	if (const TArray<FString> Orphaned = DetectOrphanedNodes(Batch.Graph); !Orphaned.IsEmpty())
	{
		Data->SetArrayField(TEXT("orphaned_node_warnings"), EditGraphStringValues(Orphaned));
	}
	if (const TArray<FString> Unreachable = DetectUnreachableExecNodes(Batch.Graph); !Unreachable.IsEmpty())
	{
		Data->SetArrayField(TEXT("unreachable_node_warnings"), EditGraphStringValues(Unreachable));
	}
	// NotRolledBack has text only when TakeBack was tried and failed. The counts above are then
	// the real ones, since the successful edits are still in the graph.
	if (!NotRolledBack.IsEmpty())
	{
		Data->SetBoolField(TEXT("success"), false);
		Data->SetBoolField(TEXT("rolled_back"), false);
		Data->SetStringField(TEXT("message"),
			FString::Printf(TEXT("atomic mode: %d operation(s) failed, but the batch could not be rolled back: %s. The %d operation(s) that succeeded stay applied, ")
							TEXT("and the Blueprint was compiled and saved with them. Undo them in the editor, or fix the failing operations and send only those."),
				Failed, *NotRolledBack, Succeeded));
	}
	// The transaction ends when the handler returns, after the reply.
	SendSuccess(OnComplete, Data);
	return true;
}
