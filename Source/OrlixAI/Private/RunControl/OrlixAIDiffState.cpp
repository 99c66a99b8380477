// Change-review state: graph baselines per session, and the agent-created nodes the graph tools park.

#include "OrlixAIModule.h"

#include "Animation/AnimBlueprint.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "OrlixAILog.h"
#include "OrlixAISessionStorage.h"
#include "OrlixAIUtils.h"
#include "RunControl/OrlixAIDiffGraph.h"

namespace
{
	/** The graph a snapshot records, or null when the Blueprint or graph does not resolve. */
	const UEdGraph* FindSnapshotGraph(const FString& BlueprintPath, const FString& GraphName)
	{
		UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(BlueprintPath);
		return Blueprint ? OrlixAIUtils::FindGraph(Blueprint, GraphName) : nullptr;
	}

	/** The nodes of a graph with their input pins that carry a default; empty without a graph. */
	TArray<FOrlixAIModule::FNodeSnapshot> SnapshotGraphNodes(const UEdGraph* Graph)
	{
		TArray<FOrlixAIModule::FNodeSnapshot> Snapshots;
		if (!Graph)
		{
			return Snapshots;
		}
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (!Node)
			{
				continue;
			}
			FOrlixAIModule::FNodeSnapshot& Snapshot = Snapshots.AddDefaulted_GetRef();
			Snapshot.NodeName = Node->GetName();
			Snapshot.NodeGuid = Node->NodeGuid;
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				// Pins with neither kind of default are left out, so an input pin missing from a
				// snapshot had none when it was taken.
				if (Pin && Pin->Direction == EGPD_Input && (!Pin->DefaultValue.IsEmpty() || !Pin->DefaultTextValue.IsEmpty()))
				{
					Snapshot.Pins.Add({Pin->PinName.ToString(), Pin->DefaultValue});
				}
			}
		}
		return Snapshots;
	}
}

// The first Blueprint snapshotted in a session becomes the main one. The same path again, in any
// letter case, replaces its baseline and withdraws a pending or re-appliable review; a different
// path gets an additional entry.
void FOrlixAIModule::TakeGraphSnapshot(const FString& SessionId, const FString& BlueprintPath, const FString& GraphName)
{
	FDiffState& State = DiffStates.FindOrAdd(SessionId);
	if (State.BlueprintPath.IsEmpty() || State.BlueprintPath.Equals(BlueprintPath, ESearchCase::IgnoreCase))
	{
		State.AddedNodeNames.Reset();
		State.AddedNodeGuids.Reset();
		State.bHasPendingDiff = false;
		State.bCanReapply = false;
		State.BlueprintPath = BlueprintPath;
		State.GraphName = GraphName;
		const UEdGraph* Graph = FindSnapshotGraph(BlueprintPath, GraphName);
		State.Baseline = SnapshotGraphNodes(Graph);
		State.BaselineLinks = Graph ? OrlixAIDiffGraph::CollectLinks(*Graph) : TArray<FPinLink>();
		UE_LOG(LogOrlixAI, Log, TEXT("Snapshot [%s]: %d nodes in %s/%s"), *SessionId, State.Baseline.Num(), *BlueprintPath, *GraphName);
		return;
	}
	// The first snapshot of an additional Blueprint stands: a later one would take nodes created
	// since then into the baseline, and they would no longer count as created.
	if (State.AdditionalBlueprints.Contains(BlueprintPath))
	{
		return;
	}
	FBlueprintDiffEntry& Entry = State.AdditionalBlueprints.Add(BlueprintPath);
	Entry.BlueprintPath = BlueprintPath;
	Entry.GraphName = GraphName;
	// Holds nodes and pin defaults but no links; rejecting an additional Blueprint likewise
	// restores pins and removes nodes without re-making listed links.
	Entry.Baseline = SnapshotGraphNodes(FindSnapshotGraph(BlueprintPath, GraphName));
	UE_LOG(LogOrlixAI, Log, TEXT("Snapshot [%s] (additional): %d nodes in %s/%s"), *SessionId, Entry.Baseline.Num(), *BlueprintPath, *GraphName);
}

// Makes the session current, which is how the other methods find its state, and takes the main
// baseline before the run changes anything. An empty id is replaced by a new one, handed back to
// the caller; an empty path leaves the session's earlier state as it was.
FString FOrlixAIModule::ArmDiffSessionForRun(const FString& SessionId, const FString& BlueprintPath)
{
	const FString RunSessionId = SessionId.IsEmpty() ? FOrlixAISessionStorage::CreateSessionId() : SessionId;
	CurrentSessionId = RunSessionId;
	if (!BlueprintPath.IsEmpty())
	{
		// Starts from a blank state because a main path left from an earlier run would send a
		// different Blueprint to the additional entries.
		DiffStates.FindOrAdd(RunSessionId) = FDiffState();
		FString GraphName = TEXT("EventGraph");
		UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(BlueprintPath);
		if (Blueprint && Blueprint->IsA<UAnimBlueprint>())
		{
			if (const UEdGraph* AnimGraph = OrlixAIUtils::FindAnimGraph(Blueprint))
			{
				GraphName = AnimGraph->GetName();
			}
		}
		TakeGraphSnapshot(RunSessionId, BlueprintPath, GraphName);
	}
	return RunSessionId;
}

// The pointer leads into the map's own storage, so adding or removing sessions can invalidate it;
// fetch it again afterwards.
FOrlixAIModule::FDiffState* FOrlixAIModule::GetActiveDiffState()
{
	return CurrentSessionId.IsEmpty() ? nullptr : DiffStates.Find(CurrentSessionId);
}

// Compares GUIDs, not names, with the baseline of the node's Blueprint: against a baseline of G1
// and G2, a node G3 counts as created.
bool FOrlixAIModule::IsAgentCreatedNode(const FString& BlueprintPath, const UEdGraphNode* Node) const
{
	const FDiffState* State = Node && !CurrentSessionId.IsEmpty() ? DiffStates.Find(CurrentSessionId) : nullptr;
	if (!State)
	{
		return false;
	}
	const TArray<FNodeSnapshot>* Baseline = nullptr;
	if (State->BlueprintPath.Equals(BlueprintPath, ESearchCase::IgnoreCase))
	{
		Baseline = &State->Baseline;
	}
	else if (const FBlueprintDiffEntry* Entry = State->AdditionalBlueprints.Find(BlueprintPath))
	{
		Baseline = &Entry->Baseline;
	}
	// A null baseline means the path was not snapshotted and gives false, while an empty one gives
	// true for every node.
	return Baseline && !Baseline->ContainsByPredicate([Node](const FNodeSnapshot& Snapshot) { return Snapshot.NodeGuid == Node->NodeGuid; });
}

void FOrlixAIModule::RecordUnanchoredSpawns(const FString& BlueprintPath, const TSet<UEdGraphNode*>& Nodes)
{
	FDiffState* State = GetActiveDiffState();
	if (!State || Nodes.IsEmpty())
	{
		return;
	}
	// Nodes already in the baseline are passed over, and the position is stored under the GUID, so
	// the entry does not depend on the node object staying alive.
	for (const UEdGraphNode* Node : Nodes)
	{
		if (Node && IsAgentCreatedNode(BlueprintPath, Node))
		{
			State->UnanchoredSpawns.Add(Node->NodeGuid, FIntPoint(Node->NodePosX, Node->NodePosY));
		}
	}
}
