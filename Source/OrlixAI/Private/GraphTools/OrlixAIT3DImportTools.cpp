// The T3D import tool: node text written by the model is prepared, imported into a graph, filtered by the graph's
// kind, cleaned, wired to existing nodes, placed, compiled, saved and read back.

#include "OrlixAIModule.h"

#include "AnimGraphNode_Base.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIAnimSpawnerHelpers.h"
#include "GraphTools/OrlixAIGraphLinkSnapshot.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "K2Node_Knot.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Logging/TokenizedMessage.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAILayout.h"
#include "OrlixAITruncation.h"
#include "ScopedTransaction.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	/** A top-level node block of the text to import, as its "Begin Object" line asks for it. */
	struct FT3DInjectRequestedBlock
	{
		/** The block line, from "Begin Object" to its end. */
		FString Line;
		/** The Name="..." of the line; unset when the line has none or its quote is not closed. */
		TOptional<FString> Name;
		/** The node's own NodeGuid, which the pasted node keeps; invalid without one. */
		FGuid NodeGuid;
		/** The node's own CustomFunctionName, the name an event block asks for; unset without one. */
		TOptional<FString> CustomFunctionName;
		/** The node class the line names, looked up once the paste is done; null when it names none that is loaded. */
		const UClass* Class = nullptr;
	};

	/** What the import transaction leaves: the nodes that stayed, in import order, and the refused ones described. */
	struct FT3DInjectImportResult
	{
		TSet<UEdGraphNode*> Imported;
		TArray<FString> Rejected;
	};

	/** The value of Key (which ends in an opening quote) up to the next double quote on the line; unset without one. */
	TOptional<FString> T3DInjectReadQuoted(const FString& Line, const TCHAR* Key)
	{
		const int32 At = Line.Find(Key, ESearchCase::IgnoreCase);
		if (At == INDEX_NONE)
		{
			return {};
		}
		const int32 Start = At + FCString::Strlen(Key);
		const int32 End = Line.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		if (End == INDEX_NONE)
		{
			return {};
		}
		return Line.Mid(Start, End - Start);
	}

	/** Sets Value from a Key=... line, quotes taken off, unless the first such line set it already. */
	void T3DInjectReadFirstValue(const FString& Line, const TCHAR* Key, TOptional<FString>& Value)
	{
		const int32 KeyLen = FCString::Strlen(Key);
		if (!Value.IsSet() && Line.StartsWith(Key, ESearchCase::IgnoreCase) && Line.Len() > KeyLen && Line[KeyLen] == TEXT('='))
		{
			Value = Line.RightChop(KeyLen + 1).TrimQuotes();
		}
	}

	/** Reads the block's own NodeGuid and CustomFunctionName lines (not a sub-object's) in one walk over its lines. */
	void T3DInjectReadOwnFields(const FString& Text, FT3DInjectRequestedBlock& Block)
	{
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		int32 Depth = 0;
		TOptional<FString> NodeGuid;
		for (FString& Line : Lines)
		{
			Line.TrimStartAndEndInline();
			if (Line.StartsWith(TEXT("Begin Object"), ESearchCase::IgnoreCase))
			{
				++Depth;
			}
			else if (Line.StartsWith(TEXT("End Object"), ESearchCase::IgnoreCase))
			{
				--Depth;
			}
			else if (Depth == 1)
			{
				T3DInjectReadFirstValue(Line, TEXT("NodeGuid"), NodeGuid);
				T3DInjectReadFirstValue(Line, TEXT("CustomFunctionName"), Block.CustomFunctionName);
			}
		}
		FGuid::Parse(NodeGuid.Get(FString()), Block.NodeGuid);
	}

	/**
	 * The top-level blocks of the text, nested sub-object blocks not counted, so that a node with sub-objects (a
	 * state machine and its states) is one requested node. Each name is read from its own block line only.
	 */
	TArray<FT3DInjectRequestedBlock> T3DInjectReadRequestedBlocks(const FString& Resolved)
	{
		TArray<FT3DInjectRequestedBlock> Blocks;
		for (const FString& Block : FOrlixAITruncation::SplitT3DIntoNodeBlocks(Resolved))
		{
			int32 LineEnd = INDEX_NONE;
			FString Line = Block.FindChar(TEXT('\n'), LineEnd) ? Block.Left(LineEnd) : Block;
			Line.TrimStartAndEndInline();
			if (Line.StartsWith(TEXT("Begin Object"), ESearchCase::IgnoreCase))
			{
				FT3DInjectRequestedBlock Requested{Line, T3DInjectReadQuoted(Line, TEXT("Name=\""))};
				T3DInjectReadOwnFields(Block, Requested);
				Blocks.Add(MoveTemp(Requested));
			}
		}
		return Blocks;
	}

	/** The class path after "Class=" on a block line, up to the first white space; empty without one. */
	FString T3DInjectReadClassPath(const FString& Line)
	{
		const int32 At = Line.Find(TEXT("Class="), ESearchCase::IgnoreCase);
		if (At == INDEX_NONE)
		{
			return FString();
		}
		const int32 Start = At + FCString::Strlen(TEXT("Class="));
		int32 End = Start;
		while (End < Line.Len() && Line[End] != TEXT(' ') && Line[End] != TEXT('\t') && Line[End] != TEXT('\r'))
		{
			++End;
		}
		return Line.Mid(Start, End - Start);
	}

	/** Comments and knots belong in every graph; animation graphs refuse exec nodes, other graphs animation nodes. */
	bool T3DInjectIsRefusedByGraphKind(const UEdGraphNode* Node, bool bAnimGraph)
	{
		if (Node->IsA<UEdGraphNode_Comment>() || Node->IsA<UK2Node_Knot>())
		{
			return false;
		}
		if (!bAnimGraph)
		{
			return Node->IsA<UAnimGraphNode_Base>();
		}
		if (Node->IsA<UAnimGraphNode_Base>())
		{
			return false;
		}
		return Node->Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec; });
	}

	FString T3DInjectDescribeNode(const UEdGraphNode* Node)
	{
		return FString::Printf(TEXT("%s (%s)"), *Node->GetName(), *Node->GetClass()->GetName());
	}

	/**
	 * Inside the caller's transaction: imports the text, then takes the nodes the graph's kind refuses out again.
	 * The graph and the Blueprint are marked first, so one undo takes the whole import back.
	 */
	FT3DInjectImportResult T3DInjectImportNodes(UBlueprint* Blueprint, UEdGraph* Graph, const FString& Resolved)
	{
		FT3DInjectImportResult Result;
		Graph->Modify();
		Blueprint->Modify();
		FEdGraphUtilities::ImportNodesFromText(Graph, Resolved, Result.Imported);
		// A node the paste itself took out again (a transition pasted without its states) was not imported. The
		// graph's nodes are gathered once: looking each pasted node up in a large graph's list would cost their product.
		TSet<const UEdGraphNode*> GraphNodes;
		GraphNodes.Reserve(Graph->Nodes.Num());
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			GraphNodes.Add(Node);
		}
		for (UEdGraphNode* Node : Result.Imported.Array())
		{
			if (!Node || !GraphNodes.Contains(Node))
			{
				Result.Imported.Remove(Node);
			}
		}

		const bool bAnimGraph = AnimSpawnerHelpers::IsAnimNodeGraph(Graph);
		for (UEdGraphNode* Node : Result.Imported.Array())
		{
			if (Node && T3DInjectIsRefusedByGraphKind(Node, bAnimGraph))
			{
				Result.Rejected.Add(T3DInjectDescribeNode(Node));
				Result.Imported.Remove(Node);
				FBlueprintEditorUtils::RemoveNode(Blueprint, Node, true);
			}
		}
		return Result;
	}

	/** Looks up the node class each block line names, once per block: the matching and the warnings all read it. */
	void T3DInjectFindBlockClasses(TArray<FT3DInjectRequestedBlock>& Blocks)
	{
		for (FT3DInjectRequestedBlock& Block : Blocks)
		{
			const FString ClassPath = T3DInjectReadClassPath(Block.Line);
			Block.Class = ClassPath.IsEmpty() ? nullptr : UClass::TryFindTypeSlow<UClass>(ClassPath);
		}
	}

	/** Whether the block names an event other than a custom event, which the paste turns into a custom event where it may not go. */
	bool T3DInjectIsEventBlock(const FT3DInjectRequestedBlock& Block)
	{
		return Block.Class && Block.Class->IsChildOf(UK2Node_Event::StaticClass()) && !Block.Class->IsChildOf(UK2Node_CustomEvent::StaticClass());
	}

	/** Blocks in text order, handed out first to last; a block taken by another queue is passed over. */
	struct FT3DInjectBlockQueue
	{
		TArray<int32> Indexes;
		int32 Next = 0;

		int32 TakeFirst(TArray<bool>& Taken)
		{
			while (Next < Indexes.Num() && Taken[Indexes[Next]])
			{
				++Next;
			}
			if (Next == Indexes.Num())
			{
				return INDEX_NONE;
			}
			Taken[Indexes[Next]] = true;
			return Indexes[Next++];
		}
	};

	/** Which imported node each block made, and the blocks that made none, each in text order. */
	struct FT3DInjectBlockMatch
	{
		TArray<TPair<const FT3DInjectRequestedBlock*, const UEdGraphNode*>> Made;
		TArray<const FT3DInjectRequestedBlock*> Unmade;
	};

	/**
	 * A pasted node keeps its block's NodeGuid (a custom event the paste made in place of an event too), and its name
	 * unless a node of the graph already holds it (a paste into the graph it was copied from). A block without a
	 * NodeGuid is matched by name, else to a node of its class, else to a custom event made in place of its event, so
	 * only blocks that made no node are unmade.
	 */
	FT3DInjectBlockMatch T3DInjectMatchBlocks(const TArray<FT3DInjectRequestedBlock>& Blocks, const TSet<UEdGraphNode*>& Imported)
	{
		TMap<FGuid, const UEdGraphNode*> ImportedByGuid;
		TMap<FString, const UEdGraphNode*> ImportedByName;
		for (const UEdGraphNode* Node : Imported)
		{
			ImportedByGuid.Add(Node->NodeGuid, Node);
			ImportedByName.Add(Node->GetName(), Node);
		}
		FT3DInjectBlockMatch Match;
		TSet<const UEdGraphNode*> Matched;
		for (const FT3DInjectRequestedBlock& Block : Blocks)
		{
			const UEdGraphNode* const* Found = Block.NodeGuid.IsValid() ? ImportedByGuid.Find(Block.NodeGuid) : nullptr;
			Found = Found && !Matched.Contains(*Found) ? Found : nullptr;
			Found = !Found && Block.Name.IsSet() ? ImportedByName.Find(*Block.Name) : Found;
			if (Found && !Matched.Contains(*Found))
			{
				Match.Made.Add({&Block, *Found});
				Matched.Add(*Found);
			}
			else
			{
				Match.Unmade.Add(&Block);
			}
		}
		// The rest by class: each node takes the first unmatched block of its class, then each custom event left the first
		// unmatched event block. The blocks are queued by class once, so a large paste of renamed nodes stays linear.
		TMap<const UClass*, FT3DInjectBlockQueue> UnmadeByClass;
		FT3DInjectBlockQueue UnmadeEvents;
		for (int32 Index = 0; Index < Match.Unmade.Num(); ++Index)
		{
			const FT3DInjectRequestedBlock& Block = *Match.Unmade[Index];
			if (Block.Class)
			{
				UnmadeByClass.FindOrAdd(Block.Class).Indexes.Add(Index);
			}
			if (T3DInjectIsEventBlock(Block))
			{
				UnmadeEvents.Indexes.Add(Index);
			}
		}
		TArray<bool> Taken;
		Taken.Init(false, Match.Unmade.Num());
		for (const bool bSubstitutes : {false, true})
		{
			for (const UEdGraphNode* Node : Imported)
			{
				if (Matched.Contains(Node) || (bSubstitutes && !Node->IsA<UK2Node_CustomEvent>()))
				{
					continue;
				}
				FT3DInjectBlockQueue* Queue = bSubstitutes ? &UnmadeEvents : UnmadeByClass.Find(Node->GetClass());
				const int32 Index = Queue ? Queue->TakeFirst(Taken) : INDEX_NONE;
				if (Index != INDEX_NONE)
				{
					Match.Made.Add({Match.Unmade[Index], Node});
					Matched.Add(Node);
				}
			}
		}
		TArray<const FT3DInjectRequestedBlock*> StillUnmade;
		for (int32 Index = 0; Index < Match.Unmade.Num(); ++Index)
		{
			if (!Taken[Index])
			{
				StillUnmade.Add(Match.Unmade[Index]);
			}
		}
		Match.Unmade = MoveTemp(StillUnmade);
		Match.Made.Sort([](const TPair<const FT3DInjectRequestedBlock*, const UEdGraphNode*>& A, const TPair<const FT3DInjectRequestedBlock*, const UEdGraphNode*>& B) {
			return A.Key < B.Key;
		});
		return Match;
	}

	/**
	 * The blocks the paste made a custom event of in place of what they asked for, as the editor pastes an event the
	 * Blueprint cannot take (it has the event, a function or variable of the custom event's name, or its class does not
	 * offer the event): an event block that made a custom event, or a custom event block whose node took another name.
	 * "Name (Class) as custom event 'Function' (node Node)" each, in text order.
	 */
	TArray<FString> T3DInjectSubstitutedEvents(const FT3DInjectBlockMatch& Match)
	{
		TArray<FString> Substituted;
		for (const TPair<const FT3DInjectRequestedBlock*, const UEdGraphNode*>& Made : Match.Made)
		{
			const FT3DInjectRequestedBlock& Block = *Made.Key;
			const UK2Node_CustomEvent* Custom = Cast<UK2Node_CustomEvent>(Made.Value);
			const UClass* BlockClass = Block.Class;
			if (!Custom || !BlockClass || !BlockClass->IsChildOf(UK2Node_Event::StaticClass()))
			{
				continue;
			}
			const FString Function = Custom->CustomFunctionName.IsNone() ? FString() : Custom->CustomFunctionName.ToString();
			const bool bRenamed = !Function.Equals(Block.CustomFunctionName.Get(FString()), ESearchCase::CaseSensitive);
			if (T3DInjectIsEventBlock(Block) || bRenamed)
			{
				Substituted.Add(FString::Printf(TEXT("%s (%s) as custom event '%s' (node %s)"), *Block.Name.Get(FString()), *BlockClass->GetName(), *Function,
					*Custom->GetName()));
			}
		}
		return Substituted;
	}

	/** The reasons by class why missing nodes do not belong in this kind of graph, one per missing block. */
	TArray<FString> T3DInjectExplainMissingByClass(const TArray<FT3DInjectRequestedBlock>& Blocks, const TArray<FString>& Missing, bool bAnimGraph)
	{
		TArray<FString> Reasons;
		for (const FT3DInjectRequestedBlock& Block : Blocks)
		{
			if (!Block.Name.IsSet() || Block.Name->IsEmpty() || !Missing.Contains(*Block.Name))
			{
				continue;
			}
			const UClass* Class = Block.Class;
			if (!Class)
			{
				continue;
			}
			const bool bAnimNodeClass = Class->IsChildOf(UAnimGraphNode_Base::StaticClass());
			if (bAnimGraph && !bAnimNodeClass)
			{
				Reasons.Add(FString::Printf(TEXT("%s (%s is a K2 node, not legal in an animation graph)"), **Block.Name, *Class->GetName()));
			}
			else if (!bAnimGraph && bAnimNodeClass)
			{
				Reasons.Add(FString::Printf(TEXT("%s (%s is an animation node, not legal in a K2 graph)"), **Block.Name, *Class->GetName()));
			}
		}
		return Reasons;
	}

	/** The warning for blocks that produced no node: how many, which names, and why when their class tells. */
	FString T3DInjectMissingNodesWarning(const TArray<FT3DInjectRequestedBlock>& Blocks, const FT3DInjectBlockMatch& Match, const TSet<UEdGraphNode*>& Imported, bool bAnimGraph)
	{
		TArray<FString> Missing;
		for (const FT3DInjectRequestedBlock* Block : Match.Unmade)
		{
			if (Block->Name.IsSet())
			{
				Missing.Add(*Block->Name);
			}
		}
		const int64 BlockCount = Blocks.Num();
		FString Warning = FString::Printf(TEXT("WARNING: %lld of %lld nodes failed to import (silently rejected by UE)."), BlockCount - Imported.Num(), BlockCount);
		if (!Missing.IsEmpty())
		{
			Warning += TEXT(" Missing: ") + FString::Join(Missing, TEXT(", "));
		}
		const TArray<FString> Reasons = T3DInjectExplainMissingByClass(Blocks, Missing, bAnimGraph);
		if (Reasons.IsEmpty())
		{
			return Warning + TEXT(". Check FunctionReference paths. For math: use MemberParent=Class'/Script/Engine.KismetMathLibrary', MemberName=\"Multiply_DoubleDouble\"");
		}
		const TCHAR* Hint = bAnimGraph ? TEXT("Use insert_node with anim node menu names (e.g. \"Two Way Blend\", \"Play 'Asset'\") for animation graphs.")
									   : TEXT("Animation nodes only belong in an Animation Blueprint's anim graph.");
		return Warning + FString::Printf(TEXT(". Schema rejection: %s. %s"), *FString::Join(Reasons, TEXT("; ")), Hint);
	}

	/**
	 * The missing blocks of a class the editor does not paste into this graph, though its schema would take it: a
	 * function's entry node (a function has one), an event outside an event graph. "Name (Class)" each.
	 */
	TArray<FString> T3DInjectNotPastedByEditor(const FT3DInjectBlockMatch& Match, const UEdGraph* Graph)
	{
		TArray<FString> NotPasted;
		for (const FT3DInjectRequestedBlock* Missing : Match.Unmade)
		{
			const FT3DInjectRequestedBlock& Block = *Missing;
			const UClass* Class = Block.Class;
			if (!Block.Name.IsSet() || !Class || !Class->IsChildOf(UEdGraphNode::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
			{
				continue;
			}
			const UEdGraphNode* Defaults = Class->GetDefaultObject<UEdGraphNode>();
			if (Defaults->CanCreateUnderSpecifiedSchema(Graph->GetSchema()) && (!Defaults->CanDuplicateNode() || !Defaults->CanPasteHere(Graph)))
			{
				NotPasted.Add(FString::Printf(TEXT("%s (%s)"), **Block.Name, *Class->GetName()));
			}
		}
		return NotPasted;
	}

	/**
	 * The warnings of an import, in order: events pasted as custom events, refused nodes, missing blocks, calls of
	 * functions that do not exist.
	 */
	TArray<FString> T3DInjectBuildWarnings(const TArray<FT3DInjectRequestedBlock>& Blocks, const FT3DInjectImportResult& Result, const UEdGraph* Graph, bool bAnimGraph)
	{
		TArray<FString> Warnings;
		const FT3DInjectBlockMatch Match = T3DInjectMatchBlocks(Blocks, Result.Imported);
		if (const TArray<FString> Substituted = T3DInjectSubstitutedEvents(Match); !Substituted.IsEmpty())
		{
			Warnings.Add(FString::Printf(TEXT("WARNING: %d event node(s) were pasted as custom events, as the editor pastes an event this Blueprint cannot take as it is ")
											 TEXT("(it has that event already, or a function or variable of that name, or its parent class and interfaces do not offer that ")
											 TEXT("event): %s. Their pins and links were kept, but a custom event runs only when something calls it; delete or rename it with %s."),
				Substituted.Num(), *FString::Join(Substituted, TEXT(", ")), OrlixAIToolHints::EditBlueprint.Get()));
		}
		if (!Result.Rejected.IsEmpty())
		{
			const TCHAR* Rule = bAnimGraph ? TEXT("In an animation graph, impure (exec) nodes are not legal \u2014 pure data nodes (getters, pure functions, struct breaks) are.")
										   : TEXT("Animation pose nodes only belong in an anim graph.");
			Warnings.Add(FString::Printf(TEXT("WARNING: %d node(s) were rejected by the target graph's schema and NOT added: %s. %s"), Result.Rejected.Num(),
				*FString::Join(Result.Rejected, TEXT(", ")), Rule));
		}
		if (static_cast<int64>(Blocks.Num()) > Result.Imported.Num())
		{
			Warnings.Add(T3DInjectMissingNodesWarning(Blocks, Match, Result.Imported, bAnimGraph));
			if (const TArray<FString> NotPasted = T3DInjectNotPastedByEditor(Match, Graph); !NotPasted.IsEmpty())
			{
				Warnings.Add(FString::Printf(TEXT("WARNING: %d node(s) were not pasted because the editor does not paste them into this graph: %s. Their links were ")
												 TEXT("dropped; wire the pasted nodes to this graph's own nodes (such as its entry node) with %s."),
					NotPasted.Num(), *FString::Join(NotPasted, TEXT(", ")), OrlixAIToolHints::EditBlueprint.Get()));
			}
		}
		for (const UEdGraphNode* Node : Result.Imported)
		{
			const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node);
			if (Call && !Call->GetTargetFunction())
			{
				Warnings.Add(FString::Printf(TEXT("WARNING: Node '%s' has unresolved function '%s'. This will cause compilation errors."), *Call->GetName(),
					*Call->FunctionReference.GetMemberName().ToString()));
			}
		}
		return Warnings;
	}

	/** Nothing stayed: the refusal by the graph's kind, or the import produced nothing at all. */
	void T3DInjectSendNothingImported(const FHttpResultCallback& OnComplete, const TArray<FT3DInjectRequestedBlock>& Blocks, const FT3DInjectImportResult& Result,
		bool bAnimGraph)
	{
		if (!Result.Rejected.IsEmpty())
		{
			const TCHAR* Suggestion = bAnimGraph
				? TEXT("This is an animation graph: impure (exec) nodes are not legal here \u2014 pure data nodes (variable getters, pure functions, struct breaks, knots) ARE. ")
				  TEXT("For pose nodes use insert_node with anim node menu names (e.g. \"Two Way Blend\", \"Play 'Asset'\").")
				: TEXT("Animation pose nodes only belong in an Animation Blueprint's anim graph, not in a K2 (event/function) graph.");
			FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::SchemaMismatch,
				FString::Printf(TEXT("Node(s) rejected by the target graph's schema and not added: %s."), *FString::Join(Result.Rejected, TEXT(", "))), {Suggestion});
			return;
		}
		TArray<FString> Requested;
		for (const FT3DInjectRequestedBlock& Block : Blocks)
		{
			if (Block.Name.IsSet())
			{
				Requested.Add(*Block.Name);
			}
		}
		FString Message = FString::Printf(TEXT("ImportNodesFromText produced no nodes from %lld Begin Object block(s). Check T3D format."), static_cast<int64>(Blocks.Num()));
		if (!Requested.IsEmpty())
		{
			Message += TEXT(" Requested nodes: ") + FString::Join(Requested, TEXT(", "));
		}
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::ImportFailed, Message,
			{TEXT("Verify the FunctionReference path is correct. For math: MemberParent=Class'/Script/Engine.KismetMathLibrary'"),
				FString::Printf(TEXT("Use %s on a similar existing node to see the correct format"), OrlixAIToolHints::ExportT3DQuoted.Get()),
				TEXT("UE5 uses DoubleDouble not FloatFloat: Multiply_DoubleDouble, Add_DoubleDouble")});
	}

	TSharedRef<FJsonObject> T3DInjectPinToJson(const UEdGraphPin& Pin)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("name"), Pin.PinName.ToString());
		Object->SetStringField(TEXT("direction"), Pin.Direction == EGPD_Output ? TEXT("output") : TEXT("input"));
		Object->SetStringField(TEXT("type"), Pin.PinType.PinCategory.ToString());
		const FString Default = Pin.GetDefaultAsString();
		if (!Default.IsEmpty())
		{
			// The pasted text's own value: quoted, as a reply quotes what its request sent.
			Object->SetStringField(TEXT("default"), OrlixAIRequestLimits::Quote(Default));
		}
		TArray<TSharedPtr<FJsonValue>> Links;
		for (const UEdGraphPin* Linked : Pin.LinkedTo)
		{
			if (Linked)
			{
				Links.Add(MakeShared<FJsonValueString>(FString::Printf(TEXT("%s.%s"), *Linked->GetOwningNode()->GetName(), *Linked->PinName.ToString())));
			}
		}
		if (!Links.IsEmpty())
		{
			Object->SetArrayField(TEXT("linked_to"), Links);
		}
		return Object;
	}

	TSharedRef<FJsonObject> T3DInjectNodeToJson(const UEdGraphNode& Node)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("name"), Node.GetName());
		Object->SetStringField(TEXT("class"), Node.GetClass()->GetName());
		// A node's title may be a value its text set (a Math Expression node's is its expression).
		Object->SetStringField(TEXT("title"), OrlixAIRequestLimits::Quote(Node.GetNodeTitle(ENodeTitleType::FullTitle).ToString()));
		TArray<TSharedPtr<FJsonValue>> Pins;
		for (const UEdGraphPin* Pin : Node.Pins)
		{
			if (Pin)
			{
				Pins.Add(MakeShared<FJsonValueObject>(T3DInjectPinToJson(*Pin)));
			}
		}
		Object->SetArrayField(TEXT("pins"), Pins);
		return Object;
	}

	/** What the preparation dropped and the wiring broke or made, as warnings after the import's own. */
	TArray<FString> T3DInjectWiringWarnings(int32 NumDroppedLinks, const FOrlixAIModule::FImportWiringReport& Wiring)
	{
		TArray<FString> Warnings;
		if (NumDroppedLinks > 0)
		{
			Warnings.Add(FString::Printf(TEXT("WARNING: %d link(s) to nodes that are neither in this text nor in the graph were dropped. ")
											 TEXT("Wire the new nodes to existing ones with %s where they need it."),
				NumDroppedLinks, OrlixAIToolHints::EditBlueprint.Get()));
		}
		if (!Wiring.BrokenLinks.IsEmpty())
		{
			TArray<FString> Links;
			for (const TPair<FString, FString>& Link : Wiring.BrokenLinks)
			{
				Links.Add(Link.Key + TEXT(" -> ") + Link.Value);
			}
			Warnings.Add(FString::Printf(TEXT("WARNING: Wiring the new nodes broke %d link(s) that were there before: %s. An exec output holds one link, so a ")
											 TEXT("new one replaces it; reconnect what is still needed with %s."),
				Wiring.BrokenLinks.Num(), *FString::Join(Links, TEXT(", ")), OrlixAIToolHints::EditBlueprint.Get()));
		}
		if (!Wiring.CreatedNodes.IsEmpty())
		{
			TArray<FString> Nodes;
			for (const UEdGraphNode* Node : Wiring.CreatedNodes)
			{
				Nodes.Add(T3DInjectDescribeNode(Node));
			}
			Warnings.Add(FString::Printf(TEXT("WARNING: Wiring the new nodes added %d node(s) of its own to convert between pin types: %s."), Wiring.CreatedNodes.Num(),
				*FString::Join(Nodes, TEXT(", "))));
		}
		return Warnings;
	}

	/**
	 * The imported nodes as node text, shortened as the export tool shortens it and cut at whole nodes past the read-back
	 * cap. Nodes are written one at a time until the text passes the cap and the rest only counted (each is one block):
	 * a paste of thousands of nodes would otherwise write them all for the few hundred the reply holds.
	 */
	FString T3DInjectReadBack(const FOrlixAIModule& Module, const TSet<UEdGraphNode*>& Imported)
	{
		const int32 Budget = OrlixAIRequestLimits::MaxReadBackChars;
		FString Text;
		FString Exported;
		int32 NumNotWritten = 0;
		for (UEdGraphNode* Node : Imported)
		{
			// The export leaves out what is gone, so the count does as well.
			if (!IsValid(Node))
			{
				continue;
			}
			if (Text.Len() > Budget)
			{
				++NumNotWritten;
				continue;
			}
			FEdGraphUtilities::ExportNodesToText({Node}, Exported);
			Text += Module.StripT3D(Exported);
		}
		return FOrlixAITruncation::TruncateT3DByNodeBoundary(Text, Budget, NumNotWritten).Text;
	}
}

bool FOrlixAIModule::HandleInjectT3D(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	if (!Tool.ReadArguments(Request, OnComplete))
	{
		return true;
	}
	FString T3D;
	if (!Tool.Args->HasTypedField<EJson::String>(TEXT("t3d")) || !Tool.Args->TryGetStringField(TEXT("t3d"), T3D) || T3D.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'t3d' field is required and must be non-empty"));
		return true;
	}
	// Each pasted node is checked, wired and placed against the others: the node count is capped before any of it.
	if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyEntries, TEXT("t3d"), FOrlixAITruncation::SplitT3DIntoNodeBlocks(T3D).Num(),
			OrlixAIRequestLimits::MaxPastedNodes, TEXT("node blocks")))
	{
		return true;
	}
	bool bAutoLayout = false;
	Tool.Args->TryGetBoolField(TEXT("auto_layout"), bAutoLayout);
	if (!Tool.ResolveBlueprint(OnComplete) || !Tool.ResolveGraph(OnComplete, false))
	{
		return true;
	}

	FString Resolved;
	OrlixAIT3DRecord::FImportText Read;
	int32 NumDroppedLinks = 0;
	FString ValidationError;
	if (!PrepareT3DForImport(T3D, Tool.Graph, Resolved, Read, NumDroppedLinks, ValidationError))
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidT3D, ValidationError,
			{TEXT("Every pin needs a valid PinId (use LINK_* placeholders) and a non-empty PinName."),
				FString::Printf(TEXT("Only use LinkedTo between NEW nodes in this call; wire to existing nodes with %s."), OrlixAIToolHints::EditBlueprint.Get()),
				FString::Printf(TEXT("Read a similar existing node with %s to copy the exact pin format."), OrlixAIToolHints::ExportT3DQuoted.Get())});
		return true;
	}
	TArray<FT3DInjectRequestedBlock> Blocks = T3DInjectReadRequestedBlocks(Resolved);
	const bool bAnimGraph = AnimSpawnerHelpers::IsAnimNodeGraph(Tool.Graph);

	FT3DInjectImportResult Result;
	TArray<FString> Warnings;
	FImportWiringReport Wiring;
	{
		// One undo step takes back the import with everything done to fit it in: links made on existing pins,
		// comment boxes grown around it, nodes moved by the layout. Compile and save follow once it is closed.
		FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "InjectT3D", "Orlix: Inject T3D Nodes"));
		Result = T3DInjectImportNodes(Tool.Blueprint, Tool.Graph, Resolved);
		if (!Result.Imported.IsEmpty())
		{
			T3DInjectFindBlockClasses(Blocks);
			Warnings = T3DInjectBuildWarnings(Blocks, Result, Tool.Graph, bAnimGraph);
			Wiring = ConnectImportedNodes(Tool.Graph, Result.Imported, Read);
			PlaceImportedNodes(Tool.Graph, Tool.BlueprintText, Result.Imported, bAutoLayout);
			PlaceNodesMadeByWiring(Wiring.CreatedNodes);
			Warnings.Append(T3DInjectWiringWarnings(NumDroppedLinks, Wiring));
		}
	}
	if (Result.Imported.IsEmpty())
	{
		T3DInjectSendNothingImported(OnComplete, Blocks, Result, bAnimGraph);
		return true;
	}

	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Tool.Blueprint);
	FCompilerResultsLog Results(true);
	FKismetEditorUtilities::CompileBlueprint(Tool.Blueprint, EBlueprintCompileOptions::None, &Results);
	if (FString SaveError; !AutoSaveBlueprint(Tool.Blueprint, SaveError))
	{
		SendUnsavedChangeError(OnComplete, SaveError);
		return true;
	}

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	const int64 BlockCount = Blocks.Num();
	Data->SetNumberField(TEXT("nodes_requested"), static_cast<double>(BlockCount));
	Data->SetNumberField(TEXT("nodes_imported"), Result.Imported.Num());
	if (BlockCount - Result.Imported.Num() >= 1)
	{
		Data->SetNumberField(TEXT("nodes_rejected"), static_cast<double>(BlockCount - Result.Imported.Num()));
	}
	Data->SetBoolField(TEXT("compile_success"), Tool.Blueprint->Status != BS_Error);
	Data->SetArrayField(TEXT("compile_messages"), OrlixAICompilerMessagesToJson(Results));
	if (!Warnings.IsEmpty())
	{
		TArray<TSharedPtr<FJsonValue>> WarningValues;
		for (const FString& Warning : Warnings)
		{
			WarningValues.Add(MakeShared<FJsonValueString>(Warning));
		}
		Data->SetArrayField(TEXT("import_warnings"), WarningValues);
	}
	OrlixAIRequestLimits::FListedResults Nodes;
	for (const UEdGraphNode* Node : Result.Imported)
	{
		Nodes.Add(T3DInjectNodeToJson(*Node));
	}
	Nodes.WriteTo(*Data, TEXT("imported_nodes"));
	Data->SetStringField(TEXT("readback_t3d"), T3DInjectReadBack(*this, Result.Imported));
	if (!Wiring.BrokenLinks.IsEmpty())
	{
		Data->SetArrayField(TEXT("broken_links"), FOrlixAIGraphLinkSnapshot::BrokenLinksToJson(Wiring.BrokenLinks));
	}
	if (!Wiring.CreatedNodes.IsEmpty())
	{
		OrlixAIRequestLimits::FListedResults Created;
		for (const UEdGraphNode* Node : Wiring.CreatedNodes)
		{
			Created.Add(T3DInjectNodeToJson(*Node));
		}
		Created.WriteTo(*Data, TEXT("created_nodes"));
	}
	SendSuccess(OnComplete, Data);
	return true;
}

FOrlixAIModule::FImportWiringReport FOrlixAIModule::ConnectImportedNodes(UEdGraph* Graph, const TSet<UEdGraphNode*>& ImportedNodes, const OrlixAIT3DRecord::FImportText& Read)
{
	const FOrlixAIGraphLinkSnapshot LinksBefore(*Graph);
	TSet<UEdGraphNode*> NodesBefore;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		NodesBefore.Add(Node);
	}
	SanitizeImportedNodes(ImportedNodes);
	WireExistingNodeConnections(Graph, ImportedNodes, Read);

	FImportWiringReport Report;
	Report.BrokenLinks = LinksBefore.FindBrokenLinks();
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (Node && !NodesBefore.Contains(Node))
		{
			Report.CreatedNodes.Add(Node);
		}
	}
	return Report;
}

void FOrlixAIModule::PlaceImportedNodes(UEdGraph* Graph, const FString& BlueprintPath, const TSet<UEdGraphNode*>& ImportedNodes, bool bAutoLayout)
{
	TSet<UEdGraphNode*> Unanchored;
	FOrlixAILayout::PlaceNewNodes(Graph, ImportedNodes, &Unanchored, false);
	RecordUnanchoredSpawns(BlueprintPath, Unanchored);
	if (!bAutoLayout)
	{
		return;
	}
	// The layout moves every node linked to the imported ones; marking them keeps those moves in the undo step.
	for (UEdGraphNode* Node : FOrlixAILayout::ExpandToSubgraph(ImportedNodes))
	{
		Node->Modify();
	}
	FOrlixAILayout::FormatNodes(Graph, ImportedNodes, false, false);
}

namespace
{
	constexpr int64 T3DInjectClearance = 16;
	constexpr int64 T3DInjectRowStep = 48;
	/** Row 0, then 20 rows below and 20 above, by turns. */
	constexpr int32 T3DInjectRowCount = 41;

	/** The node of the first link of Node's pins of that direction; null when there is none. */
	const UEdGraphNode* T3DInjectFirstLinkedNode(const UEdGraphNode& Node, EEdGraphPinDirection Direction)
	{
		for (const UEdGraphPin* Pin : Node.Pins)
		{
			for (const UEdGraphPin* Linked : Pin && Pin->Direction == Direction ? Pin->LinkedTo : TArray<UEdGraphPin*>())
			{
				if (Linked && Linked->GetOwningNodeUnchecked())
				{
					return Linked->GetOwningNode();
				}
			}
		}
		return nullptr;
	}

	/** Whether a box at (X, Y) of the size keeps clear of every node of the graph but Self and comments. */
	bool T3DInjectIsSpotFree(const UEdGraph& Graph, const UEdGraphNode* Self, int64 X, int64 Y, const FNodeSize& Size)
	{
		for (const UEdGraphNode* Other : Graph.Nodes)
		{
			if (!Other || Other == Self || FOrlixAILayout::IsCommentNode(Other))
			{
				continue;
			}
			const FOrlixAILayout::FRect Box = FOrlixAILayout::NodeRect(Other);
			const bool bApart = Box.MaxX + T3DInjectClearance <= X || X + Size.Width + T3DInjectClearance <= Box.MinX || Box.MaxY + T3DInjectClearance <= Y
				|| Y + Size.Height + T3DInjectClearance <= Box.MinY;
			if (!bApart)
			{
				return false;
			}
		}
		return true;
	}

	int32 T3DInjectSnapped(int64 Value)
	{
		return FOrlixAILayout::SnapToGrid(static_cast<int32>(FMath::Clamp<int64>(Value, MIN_int32 / 2, MAX_int32 / 2)));
	}
}

void FOrlixAIModule::PlaceNodesMadeByWiring(const TArray<UEdGraphNode*>& Nodes)
{
	for (UEdGraphNode* Node : Nodes)
	{
		const UEdGraphNode* Source = T3DInjectFirstLinkedNode(*Node, EGPD_Input);
		const UEdGraphNode* Target = T3DInjectFirstLinkedNode(*Node, EGPD_Output);
		const UEdGraph* Graph = Node->GetGraph();
		if (!Source || !Target || !Graph)
		{
			continue;
		}
		// Halfway, as the editor puts a conversion node: centred between the right edge of what feeds it and the
		// left edge of what it feeds, then moved up or down until it overlaps nothing.
		const FOrlixAILayout::FRect From = FOrlixAILayout::NodeRect(Source);
		const FOrlixAILayout::FRect To = FOrlixAILayout::NodeRect(Target);
		const FNodeSize Size = FOrlixAILayout::EstimateNodeSize(Node);
		const int64 X = T3DInjectSnapped((int64(From.MaxX) + To.MinX - Size.Width) / 2);
		const int64 MidY = T3DInjectSnapped((int64(From.MinY) + To.MinY) / 2);
		int64 Y = MidY;
		int32 Row = 0;
		for (; Row < T3DInjectRowCount; ++Row)
		{
			Y = MidY + (Row == 0 ? 0 : Row % 2 == 1 ? T3DInjectRowStep * ((Row + 1) / 2) : -T3DInjectRowStep * (Row / 2));
			if (T3DInjectIsSpotFree(*Graph, Node, X, Y, Size))
			{
				break;
			}
		}
		if (Row == T3DInjectRowCount)
		{
			int64 Bottom = MidY;
			for (const UEdGraphNode* Other : Graph->Nodes)
			{
				Bottom = Other && Other != Node ? FMath::Max<int64>(Bottom, FOrlixAILayout::NodeRect(Other).MaxY) : Bottom;
			}
			Y = T3DInjectSnapped(Bottom + T3DInjectRowStep);
		}
		Node->Modify();
		Node->NodePosX = static_cast<int32>(X);
		Node->NodePosY = static_cast<int32>(Y);
	}
}
