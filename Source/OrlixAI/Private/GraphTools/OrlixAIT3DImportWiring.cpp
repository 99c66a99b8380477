// After node text is imported: links that lead nowhere are dropped, one-sided links to existing nodes are made
// two-sided, and the links the text names towards existing nodes are made.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraph/EdGraphSchema.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "OrlixAILog.h"

namespace
{
	bool IsImportedLinkDisallowed(const UEdGraphSchema& Schema, const UEdGraphPin* A, const UEdGraphPin* B)
	{
		return Schema.CanCreateConnection(A, B).Response == CONNECT_RESPONSE_DISALLOW;
	}

	/** Links one imported pin to one pin of an existing node through the schema; true when they are linked. */
	bool LinkImportedPinToExisting(UEdGraphPin* Source, UEdGraphPin* Target)
	{
		if (Source->LinkedTo.Contains(Target) && Target->LinkedTo.Contains(Source))
		{
			return true;
		}
		const UEdGraphSchema* Schema = Source->GetOwningNode()->GetSchema();
		if (!Schema || IsImportedLinkDisallowed(*Schema, Source, Target))
		{
			return false;
		}
		return Schema->TryCreateConnection(Source, Target);
	}

	/**
	 * The node the paste made of each block, in block order; null for a block it made nothing of. The paste may
	 * have given a node another name (its own was taken), so a block is matched by its NodeGuid, else by the id
	 * of one of its pins, each node once.
	 */
	TArray<UEdGraphNode*> MatchImportedBlocks(const OrlixAIT3DRecord::FImportText& Text, const TSet<UEdGraphNode*>& ImportedNodes)
	{
		TArray<UEdGraphNode*> Unmatched;
		for (UEdGraphNode* Node : ImportedNodes)
		{
			if (Node)
			{
				Unmatched.Add(Node);
			}
		}
		TArray<UEdGraphNode*> Matched;
		for (const OrlixAIT3DRecord::FImportTextBlock& Block : Text.Blocks)
		{
			int32 Found = Block.NodeGuid.IsValid() ? Unmatched.IndexOfByPredicate([&Block](const UEdGraphNode* Node) { return Node->NodeGuid == Block.NodeGuid; }) : INDEX_NONE;
			for (int32 Record = 0; Found == INDEX_NONE && Record < Block.PinRecords.Num(); ++Record)
			{
				const FGuid& PinId = Text.PinRecords[Block.PinRecords[Record]].PinId;
				Found = PinId.IsValid() ? Unmatched.IndexOfByPredicate([&PinId](const UEdGraphNode* Node) { return Node->FindPinById(PinId) != nullptr; }) : INDEX_NONE;
			}
			Matched.Add(Found == INDEX_NONE ? nullptr : Unmatched[Found]);
			if (Found != INDEX_NONE)
			{
				Unmatched.RemoveAt(Found);
			}
		}
		return Matched;
	}

	/** Makes the links one pin record of a pasted node names towards pins of existing nodes. */
	void WireImportedPinRecord(const OrlixAIT3DRecord::FImportPinRecord& Record, UEdGraphNode& Node, const OrlixAIT3DRecord::FImportText& Text,
		const TMap<FString, UEdGraphNode*>& ExistingByName)
	{
		UEdGraphPin* SourcePin = Record.Links.IsEmpty() ? nullptr : Node.FindPinById(Record.PinId);
		if (!SourcePin)
		{
			return;
		}
		for (const TPair<FString, FString>& Link : Record.Links)
		{
			const FString& TargetName = Link.Key;
			UEdGraphNode* const* TargetNode = Text.BlockNames.Contains(TargetName) ? nullptr : ExistingByName.Find(TargetName);
			FGuid TargetId;
			UEdGraphPin* TargetPin = TargetNode && FGuid::Parse(Link.Value, TargetId) ? (*TargetNode)->FindPinById(TargetId) : nullptr;
			if (!TargetPin)
			{
				continue;
			}
			if (!LinkImportedPinToExisting(SourcePin, TargetPin))
			{
				UE_LOG(LogOrlixAI, Warning, TEXT("Not wired %s.%s <-> %s.%s: the graph's schema refuses the link"), *Node.GetName(), *SourcePin->PinName.ToString(), *TargetName,
					*TargetPin->PinName.ToString());
				continue;
			}
			UE_LOG(LogOrlixAI, Log, TEXT("Wired %s.%s <-> %s.%s"), *Node.GetName(), *SourcePin->PinName.ToString(), *TargetName, *TargetPin->PinName.ToString());
		}
	}
}

void FOrlixAIModule::SanitizeImportedNodes(const TSet<UEdGraphNode*>& ImportedNodes)
{
	const UEdGraph* Graph = nullptr;
	for (const UEdGraphNode* Node : ImportedNodes)
	{
		if (Node && Node->GetGraph())
		{
			Graph = Node->GetGraph();
			break;
		}
	}
	const UEdGraphSchema* Schema = Graph ? Graph->GetSchema() : nullptr;
	TSet<FGuid> KnownPinIds;
	for (const UEdGraphNode* Node : Graph ? Graph->Nodes : TArray<TObjectPtr<UEdGraphNode>>())
	{
		for (const UEdGraphPin* Pin : Node ? Node->Pins : TArray<UEdGraphPin*>())
		{
			if (Pin && Pin->PinId.IsValid())
			{
				KnownPinIds.Add(Pin->PinId);
			}
		}
	}

	for (UEdGraphNode* Node : ImportedNodes)
	{
		for (UEdGraphPin* Pin : Node ? Node->Pins : TArray<UEdGraphPin*>())
		{
			for (int32 Index = Pin ? Pin->LinkedTo.Num() - 1 : -1; Index >= 0; --Index)
			{
				if (!Pin->LinkedTo[Index] || !KnownPinIds.Contains(Pin->LinkedTo[Index]->PinId))
				{
					Pin->LinkedTo.RemoveAt(Index);
				}
			}
		}
	}

	for (UEdGraphNode* Node : ImportedNodes)
	{
		for (UEdGraphPin* Pin : Node ? Node->Pins : TArray<UEdGraphPin*>())
		{
			for (int32 Index = Pin ? Pin->LinkedTo.Num() - 1 : -1; Index >= 0; --Index)
			{
				UEdGraphPin* Linked = Pin->LinkedTo[Index];
				if (!Linked)
				{
					Pin->LinkedTo.RemoveAt(Index);
					continue;
				}
				if (ImportedNodes.Contains(Linked->GetOwningNodeUnchecked()) || Linked->LinkedTo.Contains(Pin))
				{
					continue;
				}
				if (!Schema || (IsImportedLinkDisallowed(*Schema, Pin, Linked) && IsImportedLinkDisallowed(*Schema, Linked, Pin)))
				{
					Pin->Modify();
					Pin->LinkedTo.RemoveAt(Index);
					continue;
				}
				Linked->Modify();
				Linked->LinkedTo.Add(Pin);
			}
		}
	}
}

void FOrlixAIModule::WireExistingNodeConnections(UEdGraph* Graph, const TSet<UEdGraphNode*>& ImportedNodes, const OrlixAIT3DRecord::FImportText& Text)
{
	if (!Graph)
	{
		return;
	}
	TMap<FString, UEdGraphNode*> ExistingByName;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (Node && !ImportedNodes.Contains(Node))
		{
			ExistingByName.Add(Node->GetName(), Node);
		}
	}
	const TArray<UEdGraphNode*> Pasted = MatchImportedBlocks(Text, ImportedNodes);
	for (int32 Index = 0; Index < Text.Blocks.Num(); ++Index)
	{
		for (const int32 Record : Pasted[Index] ? Text.Blocks[Index].PinRecords : TArray<int32>())
		{
			WireImportedPinRecord(Text.PinRecords[Record], *Pasted[Index], Text, ExistingByName);
		}
	}
}
