// Change review: the user's answer to a pending diff (accept, reject, re-apply) and the panel's view of it.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphUtilities.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAILog.h"
#include "Panel/SOrlixAIPanel.h"
#include "RunControl/OrlixAIDiffGraph.h"
#include "ScopedTransaction.h"
#include "Widgets/Docking/SDockTab.h"

#define LOCTEXT_NAMESPACE "OrlixAI"

namespace OrlixAIDiffResolve
{
	/**
	 * Sets each listed pin's default text, to the old or the new value, straight into the pin: no transaction, no
	 * schema call, no notification (the compile that follows picks it up). Nodes and pins are found by name, case
	 * ignored, first match; missing ones are skipped.
	 */
	void RestorePinValues(UEdGraph& Graph, const TArray<FOrlixAIModule::FPinModification>& Modifications, bool bUseNewValues)
	{
		for (const FOrlixAIModule::FPinModification& Modification : Modifications)
		{
			const TObjectPtr<UEdGraphNode>* Node = Graph.Nodes.FindByPredicate(
				[&Modification](const UEdGraphNode* Candidate) { return Candidate && Candidate->GetName().Equals(Modification.NodeName, ESearchCase::IgnoreCase); });
			if (!Node)
			{
				continue;
			}
			UEdGraphPin* const* Pin = (*Node)->Pins.FindByPredicate(
				[&Modification](const UEdGraphPin* Candidate) { return Candidate && Candidate->PinName.ToString().Equals(Modification.PinName, ESearchCase::IgnoreCase); });
			if (Pin)
			{
				(*Pin)->DefaultValue = bUseNewValues ? Modification.NewValue : Modification.OldValue;
			}
		}
	}

	/** Removes the nodes from the graph with their links. */
	void RemoveNodes(UEdGraph& Graph, const TArray<UEdGraphNode*>& Nodes)
	{
		for (UEdGraphNode* Node : Nodes)
		{
			for (UEdGraphPin* Pin : Node->Pins)
			{
				if (Pin)
				{
					Pin->BreakAllPinLinks(false);
				}
			}
			Graph.RemoveNode(Node, true);
		}
	}

	/**
	 * Removes the nodes whose GUID is listed, with their links; the count removed. Matching by GUID, not by name:
	 * after a reload names are reused, and a node of the user's that took a listed name must stay.
	 */
	int32 RemoveAddedNodes(UEdGraph& Graph, const TArray<FGuid>& AddedNodeGuids)
	{
		const TSet<FGuid> Listed(AddedNodeGuids);
		TArray<UEdGraphNode*> ToRemove;
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			if (Node && Listed.Contains(Node->NodeGuid))
			{
				ToRemove.Add(Node);
			}
		}
		RemoveNodes(Graph, ToRemove);
		return ToRemove.Num();
	}

	/** The first pin of the first node with the GUID whose name matches, case ignored, in the given direction; or null. */
	UEdGraphPin* FindLinkEnd(const UEdGraph& Graph, const FGuid& NodeGuid, const FString& PinName, EEdGraphPinDirection Direction)
	{
		const TObjectPtr<UEdGraphNode>* Node = Graph.Nodes.FindByPredicate([&NodeGuid](const UEdGraphNode* Candidate) { return Candidate && Candidate->NodeGuid == NodeGuid; });
		if (!Node)
		{
			return nullptr;
		}
		UEdGraphPin* const* Pin = (*Node)->Pins.FindByPredicate([&PinName, Direction](const UEdGraphPin* Candidate)
			{ return Candidate && Candidate->Direction == Direction && Candidate->PinName.ToString().Equals(PinName, ESearchCase::IgnoreCase); });
		return Pin ? *Pin : nullptr;
	}

	/**
	 * Makes (bLinked) or breaks each listed link exactly as listed, pin to pin, without the schema: the schema would
	 * break a single-link pin's other link to make room, and putting a graph back must touch no link it did not list.
	 * Ends that are gone are skipped.
	 */
	void SetLinks(const UEdGraph& Graph, const TArray<FOrlixAIModule::FPinLink>& Links, bool bLinked)
	{
		for (const FOrlixAIModule::FPinLink& Link : Links)
		{
			UEdGraphPin* Output = FindLinkEnd(Graph, Link.OutputNodeGuid, Link.OutputPinName, EGPD_Output);
			UEdGraphPin* Input = FindLinkEnd(Graph, Link.InputNodeGuid, Link.InputPinName, EGPD_Input);
			if (!Output || !Input || Output->LinkedTo.Contains(Input) == bLinked)
			{
				continue;
			}
			if (bLinked)
			{
				Output->MakeLinkTo(Input);
			}
			else
			{
				Output->BreakLinkTo(Input);
			}
		}
	}

	/**
	 * Removes imported nodes whose GUID a node of the graph had before the import: a node of the rejected change that
	 * the graph holds again (its removal was never saved, or the file came back from source control) is kept once.
	 */
	int32 RemoveDuplicateImports(UEdGraph& Graph, const TSet<FGuid>& GuidsBefore, TSet<UEdGraphNode*>& InOutImported)
	{
		TArray<UEdGraphNode*> Duplicates;
		for (UEdGraphNode* Node : InOutImported)
		{
			if (GuidsBefore.Contains(Node->NodeGuid))
			{
				Duplicates.Add(Node);
			}
		}
		RemoveNodes(Graph, Duplicates);
		for (UEdGraphNode* Node : Duplicates)
		{
			InOutImported.Remove(Node);
		}
		return Duplicates.Num();
	}

	void RecompileBlueprint(UBlueprint& Blueprint)
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(&Blueprint);
		FKismetEditorUtilities::CompileBlueprint(&Blueprint);
	}

	/** Rejects what an additional Blueprint's entry lists and recompiles it; nothing when it no longer resolves. */
	void RejectAdditionalBlueprint(const FOrlixAIModule::FBlueprintDiffEntry& Entry)
	{
		UBlueprint* Blueprint = nullptr;
		UEdGraph* Graph = nullptr;
		if (!OrlixAIDiffGraph::ResolveStateGraph(Entry.BlueprintPath, Entry.GraphName, Blueprint, Graph))
		{
			return;
		}
		RestorePinValues(*Graph, Entry.PinModifications, false);
		const int32 NumRemoved = RemoveAddedNodes(*Graph, Entry.AddedNodeGuids);
		RecompileBlueprint(*Blueprint);
		Graph->NotifyGraphChanged();
		UE_LOG(LogOrlixAI, Log, TEXT("Rejected additional blueprint: %s (%d nodes removed)"), *Entry.BlueprintPath, NumRemoved);
	}

	/**
	 * Inside the re-apply's transaction: imports the kept nodes' text, read as Read, keeps once a node the graph already
	 * holds, and wires the rest as the import tool does.
	 */
	void ReimportAddedNodes(FOrlixAIModule& Module, UEdGraph& Graph, const FString& Text, const OrlixAIT3DRecord::FImportText& Read)
	{
		TSet<FGuid> GuidsBefore;
		for (const UEdGraphNode* Node : Graph.Nodes)
		{
			if (Node)
			{
				GuidsBefore.Add(Node->NodeGuid);
			}
		}
		TSet<UEdGraphNode*> ImportedNodes;
		FEdGraphUtilities::ImportNodesFromText(&Graph, Text, ImportedNodes);
		// A node the paste itself took out again (a transition pasted without its states) is not wired.
		for (UEdGraphNode* Node : ImportedNodes.Array())
		{
			if (!Node || !Graph.Nodes.Contains(Node))
			{
				ImportedNodes.Remove(Node);
			}
		}
		const int32 NumAlreadyThere = RemoveDuplicateImports(Graph, GuidsBefore, ImportedNodes);
		if (NumAlreadyThere > 0)
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Reapply: %d node(s) already in the graph were not added again"), NumAlreadyThere);
		}
		if (!ImportedNodes.IsEmpty())
		{
			const FOrlixAIModule::FImportWiringReport Wiring = Module.ConnectImportedNodes(&Graph, ImportedNodes, Read);
			Module.PlaceNodesMadeByWiring(Wiring.CreatedNodes);
			if (!Wiring.BrokenLinks.IsEmpty())
			{
				UE_LOG(LogOrlixAI, Warning, TEXT("Reapply: %d link(s) were replaced"), Wiring.BrokenLinks.Num());
			}
		}
		UE_LOG(LogOrlixAI, Log, TEXT("Reapplied %d nodes"), ImportedNodes.Num());
	}

	FString MakeDiffReadyScript(const FOrlixAIModule::FDiffState& State)
	{
		return FString::Printf(TEXT("window.onDiffReady && window.onDiffReady(%d, false)"), State.AddedNodeGuids.Num() + State.ModifiedNodeGuids.Num());
	}
}

void FOrlixAIModule::AcceptChanges()
{
	FDiffState* State = GetActiveDiffState();
	if (!State || !State->bHasPendingDiff)
	{
		return;
	}
	if (UEdGraph* Graph = OrlixAIDiffGraph::FindStateGraph(*State))
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node && Node->NodeComment.Equals(OrlixAIDiffGraph::AddedNodeComment, ESearchCase::IgnoreCase))
			{
				Node->NodeComment.Reset();
				Node->bCommentBubbleVisible = false;
				Node->bCommentBubblePinned = false;
			}
		}
	}
	State->bHasPendingDiff = false;
	State->bCanReapply = false;
	State->AddedNodeNames.Reset();
	State->AddedNodeGuids.Reset();
	State->ModifiedNodeGuids.Reset();
	State->PinModifications.Reset();
	State->AddedNodesT3D.Reset();
	State->Baseline.Reset();
	State->BaselineLinks.Reset();
	State->BrokenLinks.Reset();
	State->MadeLinks.Reset();
	State->AdditionalBlueprints.Reset();

	SyncFactoryWithDiffState();
	OrlixAIDiffGraph::NotifyStateGraphChanged(*State);
	SaveDiffStates();
	BroadcastJS(TEXT("window.onDiffResolved && window.onDiffResolved('accepted')"));
	UE_LOG(LogOrlixAI, Log, TEXT("Changes accepted"));
}

void FOrlixAIModule::RejectChanges()
{
	FDiffState* State = GetActiveDiffState();
	if (!State || !State->bHasPendingDiff)
	{
		return;
	}
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	if (!OrlixAIDiffGraph::ResolveStateGraph(State->BlueprintPath, State->GraphName, Blueprint, Graph))
	{
		State->bHasPendingDiff = false;
		return;
	}

	OrlixAIDiffResolve::RestorePinValues(*Graph, State->PinModifications, false);
	const int32 NumRemoved = OrlixAIDiffResolve::RemoveAddedNodes(*Graph, State->AddedNodeGuids);
	// With the added nodes gone, the links the run broke between the user's nodes have their pins free again.
	OrlixAIDiffResolve::SetLinks(*Graph, State->MadeLinks, false);
	OrlixAIDiffResolve::SetLinks(*Graph, State->BrokenLinks, true);
	// The compile may bring another tab to the front; the assistant's tab gets its place back.
	const TSharedPtr<SDockTab> AssistantTab = BlueprintEditorTab.Pin();
	const bool bTabWasForeground = AssistantTab && AssistantTab->IsForeground();
	OrlixAIDiffResolve::RecompileBlueprint(*Blueprint);
	// The run's tools saved the change as they made it: the graph put back is saved too, or a restart would bring the
	// rejected change back. A failed save is logged with its file and reason; the panel has no reply to carry it.
	FString SaveError;
	AutoSaveBlueprint(Blueprint, SaveError);
	if (bTabWasForeground)
	{
		AssistantTab->ActivateInParent(ETabActivationCause::SetDirectly);
	}
	for (const TPair<FString, FBlueprintDiffEntry>& Additional : State->AdditionalBlueprints)
	{
		OrlixAIDiffResolve::RejectAdditionalBlueprint(Additional.Value);
	}

	State->AdditionalBlueprints.Reset();
	State->bHasPendingDiff = false;
	State->bCanReapply = !State->AddedNodesT3D.IsEmpty() || !State->PinModifications.IsEmpty() || !State->BrokenLinks.IsEmpty() || !State->MadeLinks.IsEmpty();
	State->AddedNodeNames.Reset();
	State->AddedNodeGuids.Reset();
	State->ModifiedNodeGuids.Reset();
	State->Baseline.Reset();
	State->BaselineLinks.Reset();

	SyncFactoryWithDiffState();
	Graph->NotifyGraphChanged();
	SaveDiffStates();
	const TCHAR* CanReapply = State->bCanReapply ? TEXT("true") : TEXT("false");
	BroadcastJS(FString::Printf(TEXT("window.onDiffResolved && window.onDiffResolved('rejected', %s)"), CanReapply));
	UE_LOG(LogOrlixAI, Log, TEXT("Changes rejected: %d nodes removed (reapply=%s)"), NumRemoved, State->bCanReapply ? TEXT("yes") : TEXT("no"));
}

void FOrlixAIModule::ReapplyChanges()
{
	FDiffState* State = GetActiveDiffState();
	if (!State || !State->bCanReapply)
	{
		return;
	}
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	if (!OrlixAIDiffGraph::ResolveStateGraph(State->BlueprintPath, State->GraphName, Blueprint, Graph))
	{
		return;
	}
	const TArray<FPinModification> PinModifications = State->PinModifications;
	const FString AddedNodesT3D = State->AddedNodesT3D;
	const TArray<FPinLink> BrokenLinks = State->BrokenLinks;
	const TArray<FPinLink> MadeLinks = State->MadeLinks;
	// The graph as it stands becomes the baseline; this also clears both flags, so a second re-apply waits for a new reject.
	const FString SessionId = CurrentSessionId;
	TakeGraphSnapshot(SessionId, FString(State->BlueprintPath), FString(State->GraphName));

	FString Text;
	OrlixAIT3DRecord::FImportText Read;
	if (!AddedNodesT3D.IsEmpty())
	{
		int32 NumDroppedLinks = 0;
		FString Error;
		if (!PrepareT3DForImport(AddedNodesT3D, Graph, Text, Read, NumDroppedLinks, Error))
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Reapply skipped: T3D failed validation (%s)"), *Error);
			return;
		}
		if (NumDroppedLinks > 0)
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Reapply: %d link(s) to nodes no longer in the graph were dropped"), NumDroppedLinks);
		}
	}
	if (!Text.IsEmpty() || !BrokenLinks.IsEmpty() || !MadeLinks.IsEmpty())
	{
		// The nodes and every link re-made or broken again on the user's nodes are one undo step.
		const FScopedTransaction Transaction(LOCTEXT("ReapplyTx", "Orlix Reapply"));
		Graph->Modify();
		Blueprint->Modify();
		if (!Text.IsEmpty())
		{
			OrlixAIDiffResolve::ReimportAddedNodes(*this, *Graph, Text, Read);
		}
		OrlixAIDiffResolve::SetLinks(*Graph, BrokenLinks, false);
		OrlixAIDiffResolve::SetLinks(*Graph, MadeLinks, true);
	}

	OrlixAIDiffResolve::RestorePinValues(*Graph, PinModifications, true);
	if (!PinModifications.IsEmpty())
	{
		UE_LOG(LogOrlixAI, Log, TEXT("Reapplied %d pin modifications"), PinModifications.Num());
	}
	OrlixAIDiffResolve::RecompileBlueprint(*Blueprint);
	// Saved before the diff marks the nodes again, as the run's tools saved them (a failed save is logged).
	FString SaveError;
	AutoSaveBlueprint(Blueprint, SaveError);
	ComputeDiffAndMarkNodes();
}

void FOrlixAIModule::PushDiffStateToPanel(SOrlixAIPanel* Panel)
{
	if (!Panel)
	{
		return;
	}
	SyncFactoryWithDiffState();
	const FDiffState* State = GetActiveDiffState();
	if (!State)
	{
		return;
	}
	if (State->bHasPendingDiff)
	{
		Panel->ExecuteJavascriptSafe(OrlixAIDiffResolve::MakeDiffReadyScript(*State));
	}
	else if (State->bCanReapply)
	{
		Panel->ExecuteJavascriptSafe(TEXT("window.onDiffResolved && window.onDiffResolved('rejected', true)"));
	}
}

#undef LOCTEXT_NAMESPACE
