// The layout tool: a whole graph, or the components of chosen nodes, formatted in one undo step.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAILayout.h"
#include "ScopedTransaction.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	/**
	 * The nodes "nodes" names, each once; false after answering NODE_NOT_FOUND for the first name the graph lacks.
	 * Names compare without case.
	 */
	bool ReadLayoutNodeSet(const UEdGraph* Graph, const TArray<TSharedPtr<FJsonValue>>& Names, const FHttpResultCallback& OnComplete, TSet<UEdGraphNode*>& OutNodes)
	{
		if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyEntries, TEXT("nodes"), Names.Num(), OrlixAIRequestLimits::MaxNamedNodes))
		{
			return false;
		}
		TMap<FString, UEdGraphNode*> NodesByName;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			// Null entries of the node list are skipped. If a name occurs twice, the first node in
			// the graph's order keeps it.
			if (Node && !NodesByName.Contains(Node->GetName()))
			{
				NodesByName.Add(Node->GetName(), Node);
			}
		}
		for (const TSharedPtr<FJsonValue>& Value : Names)
		{
			// A null entry leaves Name empty, so the lookup below finds nothing and the request
			// ends with the not-found answer.
			FString Name;
			if (Value.IsValid())
			{
				Value->TryGetString(Name);
			}
			UEdGraphNode* const* Found = NodesByName.Find(Name);
			if (!Found)
			{
				FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::NodeNotFound, FString::Printf(TEXT("Node not found: %s"), *OrlixAIRequestLimits::Quote(Name)),
					{OrlixAIToolHints::NodeNames()});
				return false;
			}
			// The set folds repeats: "A", "a" and "A" again find the same node and leave one
			// entry.
			OutNodes.Add(*Found);
		}
		return true;
	}
}

bool FOrlixAIModule::HandleLayoutGraph(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	// The order matters: the Blueprint is looked up from the arguments and the graph from the
	// Blueprint, and the first step that fails ends the chain.
	if (!Tool.ReadArguments(Request, OnComplete) || !Tool.ResolveBlueprint(OnComplete) || !Tool.ResolveGraph(OnComplete, false))
	{
		return true;
	}
	UEdGraph* Graph = Tool.Graph;
	TSet<UEdGraphNode*> NodeSet;
	const TArray<TSharedPtr<FJsonValue>>* Names = nullptr;
	// Without "nodes", or with an empty list, NodeSet stays empty and FormatNodes is given no
	// chosen nodes.
	if (Tool.Args->TryGetArrayField(TEXT("nodes"), Names) && !ReadLayoutNodeSet(Graph, *Names, OnComplete, NodeSet))
	{
		return true;
	}
	bool bReroute = false;
	bool bGroup = false;
	Tool.Args->TryGetBoolField(TEXT("reroute"), bReroute);
	Tool.Args->TryGetBoolField(TEXT("group"), bGroup);

	// Opened only once the arguments have been accepted, so a refused request leaves no undo step.
	// It stays open until the handler returns.
	FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "LayoutGraph", "Orlix: Layout Graph"));
	// Every node is marked, moved or not, so that one undo gives the whole graph back.
	Graph->Modify();
	// Positions are taken before formatting, since the nodes are moved in place. Nodes that join
	// the graph later count neither as moved nor in the total.
	TArray<TPair<UEdGraphNode*, FIntPoint>> Before;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (Node)
		{
			Node->Modify();
			Before.Add({Node, FIntPoint(Node->NodePosX, Node->NodePosY)});
		}
	}
	FOrlixAILayout::FormatNodes(Graph, NodeSet, bReroute, bGroup);

	int32 Moved = 0;
	for (const TPair<UEdGraphNode*, FIntPoint>& Entry : Before)
	{
		// The whole "or" is the condition of the choice, so a node adds 1 at most: going from
		// (0,0) to (0,16) counts the same as moving on both axes.
		Moved += Entry.Key->NodePosX != Entry.Value.X || Entry.Key->NodePosY != Entry.Value.Y ? 1 : 0;
	}
	FBlueprintEditorUtils::MarkBlueprintAsModified(Tool.Blueprint);
	// A failed save does not take the layout back: the nodes keep their new positions in the
	// editor and the caller gets the save error instead of the counts.
	if (FString SaveError; !AutoSaveBlueprint(Tool.Blueprint, SaveError))
	{
		SendUnsavedChangeError(OnComplete, SaveError);
		return true;
	}

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("graph"), Graph->GetName());
	Data->SetNumberField(TEXT("nodes_moved"), Moved);
	Data->SetNumberField(TEXT("nodes_total"), Before.Num());
	SendSuccess(OnComplete, Data);
	return true;
}
