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

	/** A top-level block of the imported text: the NodeGuid it asked for, and its pin records. */
	struct FImportedTextBlock
	{
		FGuid NodeGuid;
		TArray<FString> PinRecords;
	};

	/** The imported text as the wiring reads it. */
	struct FImportedTextBlocks
	{
		TArray<FImportedTextBlock> Blocks;
		/** The name of every block, nested ones included: a link naming one is the text's own, which the import made. */
		TSet<FString> Names;
	};

	/** The top-level blocks of the text with their NodeGuid and pin records; records of nested blocks belong to sub-objects. */
	FImportedTextBlocks ReadImportedTextBlocks(const FString& T3D)
	{
		FImportedTextBlocks Text;
		int32 Depth = 0;
		OrlixAIT3DRecord::ForEachTrimmedLine(T3D, [&T3D, &Text, &Depth](int32 Start, int32 Len)
		{
			if (OrlixAIT3DRecord::LineStartsWith(T3D, Start, Len, TEXT("Begin Object")))
			{
				Text.Names.Add(OrlixAIT3DRecord::ReadBlockName(T3D.Mid(Start, Len)));
				if (Depth++ == 0)
				{
					Text.Blocks.AddDefaulted();
				}
			}
			else if (OrlixAIT3DRecord::LineStartsWith(T3D, Start, Len, TEXT("End Object")))
			{
				Depth = FMath::Max(Depth - 1, 0);
			}
			else if (Depth == 1 && OrlixAIT3DRecord::LineStartsWith(T3D, Start, Len, TEXT("NodeGuid=")))
			{
				FGuid::Parse(T3D.Mid(Start, Len).RightChop(FCString::Strlen(TEXT("NodeGuid="))).TrimStartAndEnd(), Text.Blocks.Last().NodeGuid);
			}
			else if (Depth == 1 && OrlixAIT3DRecord::LineStartsWith(T3D, Start, Len, TEXT("CustomProperties Pin")))
			{
				Text.Blocks.Last().PinRecords.Add(T3D.Mid(Start, Len));
			}
			return true;
		});
		Text.Names.Remove(FString());
		return Text;
	}

	FGuid ReadImportedRecordPinId(const FString& Record)
	{
		FGuid PinId;
		FGuid::Parse(OrlixAIT3DRecord::ReadPinField(Record, TEXT("PinId")).TrimStartAndEnd(), PinId);
		return PinId;
	}

	/**
	 * The node the paste made of each block, in block order; null for a block it made nothing of. The paste may
	 * have given a node another name (its own was taken), so a block is matched by its NodeGuid, else by the id
	 * of one of its pins, each node once.
	 */
	TArray<UEdGraphNode*> MatchImportedBlocks(const FImportedTextBlocks& Text, const TSet<UEdGraphNode*>& ImportedNodes)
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
		for (const FImportedTextBlock& Block : Text.Blocks)
		{
			int32 Found = Block.NodeGuid.IsValid() ? Unmatched.IndexOfByPredicate([&Block](const UEdGraphNode* Node) { return Node->NodeGuid == Block.NodeGuid; }) : INDEX_NONE;
			for (int32 Record = 0; Found == INDEX_NONE && Record < Block.PinRecords.Num(); ++Record)
			{
				const FGuid PinId = ReadImportedRecordPinId(Block.PinRecords[Record]);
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
	void WireImportedPinRecord(const FString& Record, UEdGraphNode& Node, const FImportedTextBlocks& Text, const TMap<FString, UEdGraphNode*>& ExistingByName)
	{
		UEdGraphPin* SourcePin = Node.FindPinById(ReadImportedRecordPinId(Record));
		if (!SourcePin)
		{
			return;
		}
		for (const TPair<FString, FString>& Link : OrlixAIT3DRecord::ReadLinkedTo(Record))
		{
			const FString& TargetName = Link.Key;
			UEdGraphNode* const* TargetNode = Text.Names.Contains(TargetName) ? nullptr : ExistingByName.Find(TargetName);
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

void FOrlixAIModule::WireExistingNodeConnections(UEdGraph* Graph, const TSet<UEdGraphNode*>& ImportedNodes, const FString& T3D)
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
	const FImportedTextBlocks Text = ReadImportedTextBlocks(T3D);
	const TArray<UEdGraphNode*> Pasted = MatchImportedBlocks(Text, ImportedNodes);
	for (int32 Index = 0; Index < Text.Blocks.Num(); ++Index)
	{
		for (const FString& Record : Pasted[Index] ? Text.Blocks[Index].PinRecords : TArray<FString>())
		{
			WireImportedPinRecord(Record, *Pasted[Index], Text, ExistingByName);
		}
	}
}
