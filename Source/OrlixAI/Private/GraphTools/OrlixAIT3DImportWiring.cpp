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

	/** The object name after Name=" of a "Begin Object" line; empty when it has none. */
	FString ReadImportBlockName(const FString& Line)
	{
		const int32 At = Line.Find(TEXT("Name=\""), ESearchCase::IgnoreCase);
		if (At == INDEX_NONE)
		{
			return FString();
		}
		const int32 Start = At + FCString::Strlen(TEXT("Name=\""));
		const int32 End = Line.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		return End == INDEX_NONE ? FString() : Line.Mid(Start, End - Start);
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

	/** Makes the links one imported pin record names towards pins of existing nodes. */
	void WireImportedPinRecord(const FString& Line, const FString& NodeName, const TMap<FString, UEdGraphNode*>& NodesByName, const TMap<FString, UEdGraphPin*>& PinsById,
		const TSet<UEdGraphNode*>& ImportedNodes)
	{
		UEdGraphNode* const* SourceNode = NodesByName.Find(NodeName);
		const int32 PinIdAt = Line.Find(TEXT("PinId="), ESearchCase::IgnoreCase);
		const int32 PinIdEnd = PinIdAt == INDEX_NONE ? INDEX_NONE : Line.Find(TEXT(","), ESearchCase::CaseSensitive, ESearchDir::FromStart, PinIdAt);
		if (!SourceNode || !ImportedNodes.Contains(*SourceNode) || PinIdEnd == INDEX_NONE)
		{
			return;
		}
		const int32 PinIdStart = PinIdAt + FCString::Strlen(TEXT("PinId="));
		UEdGraphPin* const* SourcePin = PinsById.Find(Line.Mid(PinIdStart, PinIdEnd - PinIdStart));
		if (!SourcePin || (*SourcePin)->GetOwningNodeUnchecked() != *SourceNode)
		{
			return;
		}
		for (const TPair<FString, FString>& Link : OrlixAIT3DRecord::ReadLinkedTo(Line))
		{
			const FString& TargetName = Link.Key;
			const FString& TargetId = Link.Value;
			UEdGraphNode* const* TargetNode = NodesByName.Find(TargetName);
			UEdGraphPin* const* TargetPin = TargetNode && !ImportedNodes.Contains(*TargetNode) ? PinsById.Find(TargetId) : nullptr;
			if (!TargetPin || (*TargetPin)->GetOwningNodeUnchecked() != *TargetNode)
			{
				continue;
			}
			if (!LinkImportedPinToExisting(*SourcePin, *TargetPin))
			{
				UE_LOG(LogOrlixAI, Warning, TEXT("Not wired %s.%s <-> %s.%s: the graph's schema refuses the link"), *NodeName, *(*SourcePin)->PinName.ToString(), *TargetName,
					*(*TargetPin)->PinName.ToString());
				continue;
			}
			UE_LOG(LogOrlixAI, Log, TEXT("Wired %s.%s <-> %s.%s"), *NodeName, *(*SourcePin)->PinName.ToString(), *TargetName, *(*TargetPin)->PinName.ToString());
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
	TMap<FString, UEdGraphNode*> NodesByName;
	TMap<FString, UEdGraphPin*> PinsById;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (!Node)
		{
			continue;
		}
		NodesByName.Add(Node->GetName(), Node);
		for (UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin)
			{
				PinsById.Add(Pin->PinId.ToString(EGuidFormats::Digits), Pin);
			}
		}
	}

	// The block a pin record belongs to is the innermost open one; "End Object" returns to the enclosing block.
	// Lines are read in place; only block lines and pin records with links are copied.
	TArray<FString> OpenBlocks;
	OrlixAIT3DRecord::ForEachTrimmedLine(T3D, [&T3D, &OpenBlocks, &NodesByName, &PinsById, &ImportedNodes](int32 Start, int32 Len)
	{
		if (OrlixAIT3DRecord::LineStartsWith(T3D, Start, Len, TEXT("Begin Object")))
		{
			OpenBlocks.Add(ReadImportBlockName(T3D.Mid(Start, Len)));
			return true;
		}
		if (OrlixAIT3DRecord::LineStartsWith(T3D, Start, Len, TEXT("End Object")))
		{
			if (!OpenBlocks.IsEmpty())
			{
				OpenBlocks.Pop(EAllowShrinking::No);
			}
			return true;
		}
		if (OpenBlocks.IsEmpty() || !OrlixAIT3DRecord::LineStartsWith(T3D, Start, Len, TEXT("CustomProperties Pin")))
		{
			return true;
		}
		const FString Line = T3D.Mid(Start, Len);
		if (!Line.Contains(TEXT("LinkedTo="), ESearchCase::IgnoreCase))
		{
			return true;
		}
		WireImportedPinRecord(Line, OpenBlocks.Last(), NodesByName, PinsById, ImportedNodes);
		return true;
	});
}
