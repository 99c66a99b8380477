/*
 * Links a newly inserted node to nodes already in its graph and reports the outcome as a sentence
 * for the reply, so a failed link does not undo the insertion. ConnectFrom leads into the new node
 * and hands over to an execution or a pose variant depending on the graph; ConnectTo leads out of
 * it and picks the first pair of pins the schema accepts. Both find the other node by object name
 * and link through ConnectAsTheEditorDoes. The new node must already be in the graph with its pins
 * allocated, and the Modify calls serve undo only inside a transaction the caller has opened.
 */
#include "GraphTools/OrlixAIInsertNodeWiring.h"

#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraph/EdGraphSchema.h"
#include "EdGraphSchema_K2.h"
#include "GraphTools/OrlixAIAnimSpawnerHelpers.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	/** The first node of the graph whose object name is Name, case ignored; an empty name finds nothing. */
	UEdGraphNode* FindWiringNodeByName(const UEdGraph* Graph, const FString& Name)
	{
		if (Name.IsEmpty())
		{
			return nullptr;
		}
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node && Node->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return Node;
			}
		}
		return nullptr;
	}

	// Goes by the order of the node's pin list. Null means the node has no execution pin in that
	// direction, as with a pure node.
	UEdGraphPin* FindFirstExecPin(const UEdGraphNode* Node, EEdGraphPinDirection Direction)
	{
		for (UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin && Pin->Direction == Direction && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec)
			{
				return Pin;
			}
		}
		return nullptr;
	}

	/** The execution output a splice leaves through: "then" when it is an execution pin, else the first execution output. */
	UEdGraphPin* FindSpliceExecOutput(const UEdGraphNode* Node)
	{
		// On a Branch this picks "then" rather than "else". A Sequence has no pin of exactly that
		// name, only "then_0" and so on, so its first execution output is used.
		UEdGraphPin* Then = Node->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output);
		return Then && Then->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec ? Then : FindFirstExecPin(Node, EGPD_Output);
	}

	/**
	 * Links the pins through the schema; both nodes then hear that their links changed, as after the editor's
	 * autowiring of a new node (a node whose pins follow its links makes them again).
	 */
	bool ConnectAsTheEditorDoes(const UEdGraphSchema& Schema, UEdGraphPin* Output, UEdGraphPin* Input)
	{
		// The nodes are fetched before linking because a new link can make a node rebuild its
		// pins, after which Output and Input may no longer be valid. For the same reason, callers
		// should copy any pin names they need beforehand.
		UEdGraphNode* OutputNode = Output->GetOwningNode();
		UEdGraphNode* InputNode = Input->GetOwningNode();
		if (!Schema.TryCreateConnection(Output, Input))
		{
			return false;
		}
		OutputNode->NodeConnectionListChanged();
		InputNode->NodeConnectionListChanged();
		return true;
	}

	// A graph without a schema counts as a refused connection.
	bool TryWiringConnection(const UEdGraph* Graph, UEdGraphPin* Output, UEdGraphPin* Input)
	{
		const UEdGraphSchema* Schema = Graph->GetSchema();
		return Schema && ConnectAsTheEditorDoes(*Schema, Output, Input);
	}

	// Links an output of Source to the new node's execution input and, with "splice", carries on
	// to whatever Source led to before. With A.then -> B, inserting N gives A.then -> N and then
	// N.then -> B; without "splice" B is left unlinked and the reply says so.
	FString ConnectFromExec(UEdGraph* Graph, UEdGraphNode* NewNode, UEdGraphNode* Source, const FJsonObject& Request, const FString& NodeText, const FString& PinText)
	{
		UEdGraphPin* SourcePin = Source->FindPin(PinText, EGPD_Output);
		UEdGraphPin* TargetPin = FindFirstExecPin(NewNode, EGPD_Input);
		if (!SourcePin)
		{
			return FString::Printf(TEXT("connect_from skipped: output pin '%s' not found on '%s'"), *PinText, *NodeText);
		}
		if (!TargetPin)
		{
			return TEXT("connect_from skipped: inserted node has no exec input (it may be a pure node)");
		}
		bool bSplice = false;
		Request.TryGetBoolField(TEXT("splice"), bSplice);
		// Must be read before the new link is made: an execution output holds a single link, so
		// linking it to the new node drops the old one, and LinkedTo would then name the new node.
		UEdGraphPin* EarlierTarget = SourcePin->LinkedTo.IsEmpty() ? nullptr : SourcePin->LinkedTo[0];

		Source->Modify();
		if (!TryWiringConnection(Graph, SourcePin, TargetPin))
		{
			return FString::Printf(TEXT("connect_from failed: schema rejected %s.%s -> exec input"), *NodeText, *PinText);
		}
		FString Result = FString::Printf(TEXT("wired %s.%s -> %s.execute"), *NodeText, *PinText, *NewNode->GetName());
		if (!EarlierTarget)
		{
			return bSplice ? Result + TEXT("; splice: source pin had no existing link (plain append)") : Result;
		}
		UEdGraphNode* EarlierNode = EarlierTarget->GetOwningNode();
		const FString EarlierNodeName = EarlierNode->GetName();
		const FString EarlierPinName = EarlierTarget->PinName.ToString();
		// The old link is already gone at this point, so the reply names the node and pin that
		// lost it and lets the caller repair the flow.
		if (!bSplice)
		{
			return Result + FString::Printf(TEXT("; note: %s.%s previously linked to %s.%s and is now disconnected (pass splice=true to re-route it through the new node)"),
				*NodeText, *PinText, *EarlierNodeName, *EarlierPinName);
		}
		// The first link stays even when the second half of the splice cannot be made. The two
		// remaining replies therefore both state what is left to rewire.
		UEdGraphPin* ExecOutput = FindSpliceExecOutput(NewNode);
		if (!ExecOutput)
		{
			return Result + FString::Printf(TEXT("; splice skipped: inserted node has no exec output \u2014 %s.%s is now disconnected, rewire it with %s"),
				*EarlierNodeName, *EarlierPinName, OrlixAIToolHints::EditBlueprint.Get());
		}
		EarlierNode->Modify();
		const bool bSpliced = TryWiringConnection(Graph, ExecOutput, EarlierTarget);
		const FString OutputName = ExecOutput->PinName.ToString();
		return Result + (bSpliced
			? FString::Printf(TEXT("; spliced: %s.%s -> %s.%s (previous link re-routed through the new node)"), *NewNode->GetName(), *OutputName, *EarlierNodeName, *EarlierPinName)
			: FString::Printf(TEXT("; splice failed: schema rejected %s.%s -> %s.%s \u2014 rewire it with %s"), *NewNode->GetName(), *OutputName, *EarlierNodeName, *EarlierPinName, OrlixAIToolHints::EditBlueprint.Get()));
	}

	FString ConnectFromPose(UEdGraph* Graph, UEdGraphNode* NewNode, UEdGraphNode* Source, const FString& NodeText, const FString& PinText)
	{
		// Without a pin name the first pose output is used. A named pin can be any output, which
		// is why its type is checked separately below.
		UEdGraphPin* SourcePin = PinText.IsEmpty() ? AnimSpawnerHelpers::GetFirstPoseOutputPin(Source) : Source->FindPin(PinText, EGPD_Output);
		UEdGraphPin* TargetPin = AnimSpawnerHelpers::GetFirstPoseInputPin(NewNode);
		if (!SourcePin)
		{
			const FString Named = PinText.IsEmpty() ? FString() : FString::Printf(TEXT(" '%s'"), *PinText);
			return FString::Printf(TEXT("connect_from skipped: no pose output%s found on '%s'"), *Named, *NodeText);
		}
		if (!UAnimationGraphSchema::IsPosePin(SourcePin->PinType))
		{
			return FString::Printf(TEXT("connect_from skipped: pin '%s' on '%s' is not a pose pin"), *SourcePin->PinName.ToString(), *NodeText);
		}
		if (!TargetPin)
		{
			return FString::Printf(TEXT("connect_from skipped: inserted node '%s' has no pose input (it is a pure data node) \u2014 wire its value output with %s"),
				*NewNode->GetName(), OrlixAIToolHints::EditBlueprint.Get());
		}
		Source->Modify();
		const UEdGraphSchema* Schema = Graph->GetSchema();
		// Asked beforehand because TryCreateConnection only answers yes or no, while this response
		// carries the schema's reason. A missing schema becomes a refusal here, and the condition
		// below then stops before it dereferences Schema.
		const FPinConnectionResponse Response = Schema ? Schema->CanCreateConnection(SourcePin, TargetPin) : FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, FText());
		// Composed before linking, while both pins are certain to exist; the link may make either
		// node rebuild them.
		const FString Wired = FString::Printf(TEXT("wired pose %s.%s -> %s.%s"), *NodeText, *SourcePin->PinName.ToString(), *NewNode->GetName(), *TargetPin->PinName.ToString());
		if (Response.Response == CONNECT_RESPONSE_DISALLOW || !ConnectAsTheEditorDoes(*Schema, SourcePin, TargetPin))
		{
			const FString Reason = Response.Message.ToString();
			return FString::Printf(TEXT("connect_from failed: %s"), Reason.IsEmpty() ? TEXT("schema rejected the pose connection (check local vs component space)") : *Reason);
		}
		return Wired;
	}
}

namespace OrlixAIInsertNodeWiring
{
	FString ConnectFrom(UEdGraph* Graph, UEdGraphNode* NewNode, const FJsonObject& ConnectFrom)
	{
		const bool bAnimGraph = AnimSpawnerHelpers::IsAnimNodeGraph(Graph);
		FString NodeText;
		ConnectFrom.TryGetStringField(TEXT("node"), NodeText);
		FString PinText;
		if (!ConnectFrom.TryGetStringField(TEXT("pin"), PinText))
		{
			// The default applies only when "pin" is absent. In an animation graph it stays empty,
			// which ConnectFromPose reads as "the first pose output".
			PinText = bAnimGraph ? FString() : FString(TEXT("then"));
		}
		UEdGraphNode* Source = FindWiringNodeByName(Graph, NodeText);
		if (!Source)
		{
			return FString::Printf(TEXT("connect_from skipped: node '%s' not found in graph"), *NodeText);
		}
		return bAnimGraph ? ConnectFromPose(Graph, NewNode, Source, NodeText, PinText) : ConnectFromExec(Graph, NewNode, Source, ConnectFrom, NodeText, PinText);
	}

	FString ConnectTo(UEdGraph* Graph, UEdGraphNode* NewNode, const FJsonObject& ConnectTo)
	{
		FString NodeText;
		ConnectTo.TryGetStringField(TEXT("node"), NodeText);
		FString PinText;
		ConnectTo.TryGetStringField(TEXT("pin"), PinText);
		if (NodeText.IsEmpty())
		{
			return TEXT("connect_to skipped: 'node' (target) is required");
		}
		UEdGraphNode* Target = FindWiringNodeByName(Graph, NodeText);
		if (!Target)
		{
			return FString::Printf(TEXT("connect_to skipped: node '%s' not found in graph \u2014 node still inserted, wire it with %s"), *NodeText, OrlixAIToolHints::EditBlueprint.Get());
		}
		const UEdGraphSchema* Schema = Graph->GetSchema();
		if (!Schema)
		{
			return TEXT("connect_to skipped: graph has no schema");
		}
		// Either every input of the target, in pin order, or just the named one. An unknown name
		// leaves the list empty and is reported; it does not fall back to the other inputs.
		TArray<UEdGraphPin*> Candidates;
		if (PinText.IsEmpty())
		{
			Candidates = Target->Pins.FilterByPredicate([](const UEdGraphPin* Pin) { return Pin && Pin->Direction == EGPD_Input; });
		}
		else if (UEdGraphPin* Named = Target->FindPin(PinText, EGPD_Input))
		{
			Candidates.Add(Named);
		}
		if (Candidates.IsEmpty())
		{
			return PinText.IsEmpty()
				? FString::Printf(TEXT("connect_to skipped: '%s' has no input pins \u2014 node still inserted, wire it with %s"), *NodeText, OrlixAIToolHints::EditBlueprint.Get())
				: FString::Printf(TEXT("connect_to skipped: input pin '%s' not found on '%s' \u2014 node still inserted, wire it with %s"), *PinText, *NodeText, OrlixAIToolHints::EditBlueprint.Get());
		}
		// The earliest input that accepts anything wins, then the earliest output for it.
		UEdGraphPin* ChosenInput = nullptr;
		UEdGraphPin* ChosenOutput = nullptr;
		// Take a new node with the outputs "then" and "Result", and a target with the inputs
		// "execute" and "Value". The pair "then" -> "execute" is found first, so the data link
		// needs "pin": "Value". If the new node has only "Result", "execute" refuses it and the
		// search moves on to "Value".
		for (UEdGraphPin* Input : Candidates)
		{
			for (UEdGraphPin* Output : NewNode->Pins)
			{
				// Anything but a refusal is accepted, including answers that break an existing
				// link or call for a conversion node. HandleInsertNode finds such side effects by
				// comparing the graph before and after.
				if (Output && Output->Direction == EGPD_Output && Schema->CanCreateConnection(Output, Input).Response != CONNECT_RESPONSE_DISALLOW)
				{
					ChosenOutput = Output;
					break;
				}
			}
			if (ChosenOutput)
			{
				ChosenInput = Input;
				break;
			}
		}
		if (!ChosenInput)
		{
			return PinText.IsEmpty()
				? FString::Printf(TEXT("connect_to skipped: no compatible output on the inserted node fits any input of '%s' \u2014 node still inserted, wire it with %s"), *NodeText, OrlixAIToolHints::EditBlueprint.Get())
				: FString::Printf(TEXT("connect_to skipped: no compatible output on the inserted node fits '%s.%s' \u2014 node still inserted, wire it with %s"), *NodeText, *PinText, OrlixAIToolHints::EditBlueprint.Get());
		}
		Target->Modify();
		// The names are copied before linking, since the pins may be rebuilt by it and both
		// replies below need them.
		const FString NewName = NewNode->GetName();
		const FString OutputName = ChosenOutput->PinName.ToString();
		const FString InputName = ChosenInput->PinName.ToString();
		return ConnectAsTheEditorDoes(*Schema, ChosenOutput, ChosenInput)
			? FString::Printf(TEXT("wired %s.%s -> %s.%s"), *NewName, *OutputName, *NodeText, *InputName)
			: FString::Printf(TEXT("connect_to failed: schema rejected %s.%s -> %s.%s \u2014 node still inserted, wire it with %s"), *NewName, *OutputName, *NodeText, *InputName, OrlixAIToolHints::EditBlueprint.Get());
	}
}
