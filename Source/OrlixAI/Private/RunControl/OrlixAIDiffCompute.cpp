// Change review after a run: the diff of the main graph against its baseline, the marks and the highlighting.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphUtilities.h"
#include "OrlixAILog.h"
#include "RunControl/OrlixAIDiffGraph.h"
#include "RunControl/OrlixAIDiffNodeFactory.h"

namespace OrlixAIDiffCompute
{
	// Tells whether there is an earlier diff to clear. ComputeDiffAndMarkNodes asks before it
	// resets the lists, and uses the answer only when the new diff turns out empty.
	bool HoldsAnything(const FOrlixAIModule::FDiffState& State)
	{
		return State.bHasPendingDiff || State.bCanReapply || !State.AddedNodeGuids.IsEmpty() || !State.ModifiedNodeGuids.IsEmpty()
			|| !State.PinModifications.IsEmpty() || !State.AddedNodesT3D.IsEmpty() || !State.BrokenLinks.IsEmpty() || !State.MadeLinks.IsEmpty();
	}

	/**
	 * The links between nodes of the baseline that the run broke and made, and both ends of each as modified nodes.
	 * Links of added nodes go and come with those nodes; a link to a node the run deleted cannot be put back.
	 */
	void CollectLinkChanges(const UEdGraph& Graph, const TMap<FGuid, const FOrlixAIModule::FNodeSnapshot*>& BaselineByGuid, FOrlixAIModule::FDiffState& State)
	{
		// Baseline nodes that are still in the graph. Requiring both ends of a link to be in this
		// set leaves out links of added nodes and of deleted ones in one test.
		TSet<FGuid> KeptNodes;
		for (const UEdGraphNode* Node : Graph.Nodes)
		{
			if (Node && BaselineByGuid.Contains(Node->NodeGuid))
			{
				KeptNodes.Add(Node->NodeGuid);
			}
		}
		const TArray<FOrlixAIModule::FPinLink> Links = OrlixAIDiffGraph::CollectLinks(Graph);
		// The sets serve only for lookups; the loops run over the arrays, so the recorded links
		// keep the arrays' order.
		const TSet<FOrlixAIModule::FPinLink> Current(Links);
		const TSet<FOrlixAIModule::FPinLink> Before(State.BaselineLinks);
		State.BrokenLinks.Reset();
		State.MadeLinks.Reset();
		// If the baseline had A to B and the run put a new node X between them, A to B is recorded
		// as broken. A to X and X to B are not recorded as made, because X is not a kept node.
		for (const FOrlixAIModule::FPinLink& Link : State.BaselineLinks)
		{
			if (!Current.Contains(Link) && KeptNodes.Contains(Link.OutputNodeGuid) && KeptNodes.Contains(Link.InputNodeGuid))
			{
				State.BrokenLinks.Add(Link);
			}
		}
		for (const FOrlixAIModule::FPinLink& Link : Links)
		{
			if (!Before.Contains(Link) && KeptNodes.Contains(Link.OutputNodeGuid) && KeptNodes.Contains(Link.InputNodeGuid))
			{
				State.MadeLinks.Add(Link);
			}
		}
		for (const TArray<FOrlixAIModule::FPinLink>* Changes : {&State.BrokenLinks, &State.MadeLinks})
		{
			for (const FOrlixAIModule::FPinLink& Link : *Changes)
			{
				// A node may already be listed for a pin change or another link. It must appear
				// once, since the length of this list goes into the count shown for the diff.
				State.ModifiedNodeGuids.AddUnique(Link.OutputNodeGuid);
				State.ModifiedNodeGuids.AddUnique(Link.InputNodeGuid);
			}
		}
	}

	/** Appends a modification per input pin whose default differs, ignoring case, from the recorded one; true when any did. */
	bool CollectPinModifications(const UEdGraphNode& Node, const FOrlixAIModule::FNodeSnapshot& Snapshot, TArray<FOrlixAIModule::FPinModification>& OutModifications)
	{
		bool bModified = false;
		for (const UEdGraphPin* Pin : Node.Pins)
		{
			if (!Pin || Pin->Direction != EGPD_Input)
			{
				continue;
			}
			const FString PinName = Pin->PinName.ToString();
			const FOrlixAIModule::FPinSnapshot* Recorded = Snapshot.Pins.FindByPredicate(
				[&PinName](const FOrlixAIModule::FPinSnapshot& PinSnapshot) { return PinSnapshot.PinName.Equals(PinName, ESearchCase::IgnoreCase); });
			// A pin the snapshot does not know is compared with an empty value: a new pin with
			// default "5" is recorded as a change from "" to "5", and one with an empty default is
			// not recorded.
			const FString OldValue = Recorded ? Recorded->DefaultValue : FString();
			if (!OldValue.Equals(Pin->DefaultValue, ESearchCase::IgnoreCase))
			{
				OutModifications.Add({Node.GetName(), PinName, OldValue, Pin->DefaultValue});
				bModified = true;
			}
		}
		return bModified;
	}

	void MarkAddedNode(UEdGraphNode& Node)
	{
		Node.NodeComment = OrlixAIDiffGraph::AddedNodeComment;
		Node.bCommentBubbleVisible = true;
		Node.bCommentBubblePinned = true;
	}
}

void FOrlixAIModule::ComputeDiffAndMarkNodes()
{
	FDiffState* State = GetActiveDiffState();
	// Without a baseline every node would look added, so nothing is computed or marked.
	if (!State || State->BlueprintPath.IsEmpty() || State->Baseline.IsEmpty())
	{
		return;
	}
	const bool bHeldAnything = OrlixAIDiffCompute::HoldsAnything(*State);
	UEdGraph* Graph = OrlixAIDiffGraph::FindStateGraph(*State);
	if (!Graph)
	{
		return;
	}

	// The map points into State->Baseline, so that array must not be changed while the map is in
	// use.
	TMap<FGuid, const FNodeSnapshot*> BaselineByGuid;
	BaselineByGuid.Reserve(State->Baseline.Num());
	for (const FNodeSnapshot& Snapshot : State->Baseline)
	{
		BaselineByGuid.Add(Snapshot.NodeGuid, &Snapshot);
	}

	// Cleared so that a repeated computation starts afresh instead of adding to the last one. The
	// link lists are reset in CollectLinkChanges.
	State->AddedNodeNames.Reset();
	State->AddedNodeGuids.Reset();
	State->ModifiedNodeGuids.Reset();
	State->PinModifications.Reset();
	TSet<UObject*> AddedNodes;
	TArray<UEdGraphNode*> AddedInGraphOrder;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (!Node)
		{
			continue;
		}
		// Nodes are matched by guid, not by name, so a renamed node still counts as the
		// baseline's.
		if (const FNodeSnapshot* const* Snapshot = BaselineByGuid.Find(Node->NodeGuid))
		{
			if (OrlixAIDiffCompute::CollectPinModifications(*Node, **Snapshot, State->PinModifications))
			{
				State->ModifiedNodeGuids.Add(Node->NodeGuid);
			}
			continue;
		}
		State->AddedNodeNames.Add(Node->GetName());
		State->AddedNodeGuids.Add(Node->NodeGuid);
		AddedNodes.Add(Node);
		AddedInGraphOrder.Add(Node);
	}
	// Comes after the node loop, which adds guids to ModifiedNodeGuids without looking for
	// duplicates; this step checks before adding.
	OrlixAIDiffCompute::CollectLinkChanges(*Graph, BaselineByGuid, *State);

	// Link changes need no test of their own, as both ends of each are already in
	// ModifiedNodeGuids.
	if (State->AddedNodeGuids.IsEmpty() && State->ModifiedNodeGuids.IsEmpty())
	{
		State->bHasPendingDiff = false;
		State->bCanReapply = false;
		State->AddedNodesT3D.Reset();
		State->AdditionalBlueprints.Reset();
		SyncFactoryWithDiffState();
		OrlixAIDiffGraph::NotifyStateGraphChanged(*State);
		SaveDiffStates();
		// The page hears of an empty result only if there was something before it to clear.
		if (bHeldAnything)
		{
			BroadcastJS(TEXT("window.onDiffResolved && window.onDiffResolved('unchanged')"));
		}
		UE_LOG(LogOrlixAI, Log, TEXT("Diff: no graph changes"));
		return;
	}

	State->bHasPendingDiff = true;
	State->bCanReapply = false;
	if (!AddedNodes.IsEmpty())
	{
		// Taken before the marks: a re-apply saves what it imports, and the marks are the review's, not the run's.
		FEdGraphUtilities::ExportNodesToText(AddedNodes, State->AddedNodesT3D);
	}
	// Nodes that are not to be marked are passed over here but remain in the added lists and in
	// the count.
	for (UEdGraphNode* Node : AddedInGraphOrder)
	{
		if (!FOrlixAIDiffNodeFactory::IsNeverMarked(Node))
		{
			OrlixAIDiffCompute::MarkAddedNode(*Node);
		}
	}
	SyncFactoryWithDiffState();
	OrlixAIDiffGraph::NotifyStateGraphChanged(*State);
	SaveDiffStates();
	const int32 NumAdded = State->AddedNodeGuids.Num();
	const int32 NumModified = State->ModifiedNodeGuids.Num();
	UE_LOG(LogOrlixAI, Log, TEXT("Diff: %d added, %d modified"), NumAdded, NumModified);
	// The two lists cannot overlap, since only baseline nodes are listed as modified: 2 added and
	// 3 modified nodes are announced as 5.
	BroadcastJS(FString::Printf(TEXT("window.onDiffReady && window.onDiffReady(%d, false)"), NumAdded + NumModified));
}
