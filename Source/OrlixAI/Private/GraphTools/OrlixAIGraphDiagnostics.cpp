/*
 * Reads a graph and turns two kinds of suspicious shape into warning texts. The unreachable check
 * floods along exec links from the nodes that have no exec input, then groups what was not reached
 * into chains and reports them by their heads. The orphan check is a plain scan for nodes without
 * a visible link. The helpers share one idea of a usable exec pin, so the flood, the search for
 * heads and the chain size agree on which links count.
 */
#include "GraphTools/OrlixAIGraphDiagnostics.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	// An orphaned pin is one the node no longer defines but keeps because it was still in use, so
	// it gives no path for execution.
	bool IsUsableExecPin(const UEdGraphPin* Pin)
	{
		return Pin && !Pin->bOrphanedPin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec;
	}

	bool HasAnyPinLink(const UEdGraphNode& Node)
	{
		for (const UEdGraphPin* Pin : Node.Pins)
		{
			if (Pin && !Pin->LinkedTo.IsEmpty())
			{
				return true;
			}
		}
		return false;
	}

	/** The owners of the links of Node's usable exec outputs, in pin and link order. */
	template <typename FVisitor>
	void ForEachExecSuccessor(const UEdGraphNode& Node, FVisitor&& Visit)
	{
		for (const UEdGraphPin* Pin : Node.Pins)
		{
			if (!IsUsableExecPin(Pin) || Pin->Direction != EGPD_Output)
			{
				continue;
			}
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				if (Linked)
				{
					// The owner may be null. Both callers test it against a set that holds only
					// real nodes before they use it, and a new caller must do the same.
					Visit(Linked->GetOwningNodeUnchecked());
				}
			}
		}
	}

	const UEdGraphPin* FirstUsableExecInput(const UEdGraphNode& Node)
	{
		for (const UEdGraphPin* Pin : Node.Pins)
		{
			if (IsUsableExecPin(Pin) && Pin->Direction == EGPD_Input)
			{
				return Pin;
			}
		}
		return nullptr;
	}

	bool HasLinkedExecInput(const UEdGraphNode& Node)
	{
		for (const UEdGraphPin* Pin : Node.Pins)
		{
			if (IsUsableExecPin(Pin) && Pin->Direction == EGPD_Input && !Pin->LinkedTo.IsEmpty())
			{
				return true;
			}
		}
		return false;
	}

	/** How many dead nodes the head's exec outputs reach, the head included. */
	int32 MeasureDeadChain(const UEdGraphNode* Head, const TSet<const UEdGraphNode*>& Dead)
	{
		// Visited starts with the head, which counts it and keeps a loop back to it from running
		// forever. For A to B to C, all dead, the result from A is 3.
		TSet<const UEdGraphNode*> Visited = {Head};
		TArray<const UEdGraphNode*> Stack = {Head};
		while (!Stack.IsEmpty())
		{
			const UEdGraphNode* Node = Stack.Pop(EAllowShrinking::No);
			ForEachExecSuccessor(*Node, [&](const UEdGraphNode* Next) {
				if (Dead.Contains(Next) && !Visited.Contains(Next))
				{
					Visited.Add(Next);
					Stack.Push(Next);
				}
			});
		}
		return Visited.Num();
	}
}

TArray<FString> DetectUnreachableExecNodes(const UEdGraph* Graph)
{
	TArray<const UEdGraphNode*> ExecNodes;
	TSet<const UEdGraphNode*> ExecNodeSet;
	TArray<const UEdGraphNode*> Stack;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		// Disabled nodes are left out of ExecNodeSet, so the flood neither starts at them nor
		// passes through them.
		if (!Node || !Node->IsNodeEnabled())
		{
			continue;
		}
		bool bHasExec = false;
		bool bHasExecInput = false;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			bHasExec |= IsUsableExecPin(Pin);
			bHasExecInput |= IsUsableExecPin(Pin) && Pin->Direction == EGPD_Input;
		}
		if (bHasExec)
		{
			ExecNodes.Add(Node);
			ExecNodeSet.Add(Node);
			if (!bHasExecInput)
			{
				// A node with exec pins but no exec input, such as an event, is an entry point and
				// seeds the flood.
				Stack.Add(Node);
			}
		}
	}

	TSet<const UEdGraphNode*> Reachable(Stack);
	while (!Stack.IsEmpty())
	{
		const UEdGraphNode* Node = Stack.Pop(EAllowShrinking::No);
		ForEachExecSuccessor(*Node, [&](const UEdGraphNode* Next) {
			// A node is marked as reachable when it is pushed, not when it is popped, so a node
			// with several incoming links is visited once and loops end.
			if (ExecNodeSet.Contains(Next) && !Reachable.Contains(Next))
			{
				Reachable.Add(Next);
				Stack.Push(Next);
			}
		});
	}

	TArray<const UEdGraphNode*> DeadNodes;
	TSet<const UEdGraphNode*> DeadSet;
	for (const UEdGraphNode* Node : ExecNodes)
	{
		// An unreachable node without any link is an orphan, reported by DetectOrphanedNodes.
		if (!Reachable.Contains(Node) && HasAnyPinLink(*Node))
		{
			DeadNodes.Add(Node);
			DeadSet.Add(Node);
		}
	}
	TArray<FString> Warnings;
	if (DeadNodes.IsEmpty())
	{
		return Warnings;
	}

	// A head is a dead node with no link on an exec input: wiring it repairs what follows, so the
	// nodes behind it get no warning of their own.
	TArray<const UEdGraphNode*> Heads = DeadNodes.FilterByPredicate([](const UEdGraphNode* Node) { return !HasLinkedExecInput(*Node); });
	if (Heads.IsEmpty())
	{
		// Every dead node is fed by another one (a closed loop): each stands for the loop.
		Heads = DeadNodes;
	}
	for (const UEdGraphNode* Head : Heads)
	{
		const int32 ChainSize = MeasureDeadChain(Head, DeadSet);
		// A dead node has a usable exec input, since a node without one would have seeded the
		// flood; the empty name is only a guard.
		const UEdGraphPin* Input = FirstUsableExecInput(*Head);
		const FString PinName = Input ? Input->PinName.ToString() : FString();
		// The head is taken off the count: a chain of 3 reads "and 2 downstream node(s)", and a
		// chain of 1 adds nothing.
		const FString Downstream = ChainSize >= 2 ? FString::Printf(TEXT(" and %d downstream node(s)"), ChainSize - 1) : FString();
		Warnings.Add(FString::Printf(
			TEXT("UNREACHABLE EXEC PATH in '%s': nothing connects to exec input '%s' of '%s' (%s) \u2014 it%s can never execute. Wire an exec output into it (%s connect) or delete the dead path."),
			*Graph->GetName(), *PinName, *Head->GetName(), *OrlixAIRequestLimits::Quote(Head->GetNodeTitle(ENodeTitleType::ListView).ToString()), *Downstream, OrlixAIToolHints::EditBlueprint.Get()));
	}
	return Warnings;
}

TArray<FString> DetectOrphanedNodes(const UEdGraph* Graph)
{
	TArray<FString> Warnings;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		// The starting events a new Blueprint gets (BeginPlay, ActorBeginOverlap, Tick) wait unwired by design until
		// the user builds on them: no reason to delete them.
		if (!Node || Node->GetClass()->GetName().Contains(TEXT("Comment"), ESearchCase::IgnoreCase) || Node->IsAutomaticallyPlacedGhostNode())
		{
			continue;
		}
		bool bConnected = false;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// Unlike HasAnyPinLink this ignores hidden pins, so a node linked only through a
			// hidden pin is still reported.
			bConnected |= Pin && !Pin->bHidden && !Pin->LinkedTo.IsEmpty();
		}
		if (!bConnected)
		{
			Warnings.Add(FString::Printf(TEXT("ORPHANED NODE: '%s' (%s) has no connections \u2014 consider deleting it with %s delete_node"),
				*Node->GetName(), *OrlixAIRequestLimits::Quote(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), OrlixAIToolHints::EditBlueprint.Get()));
		}
	}
	return Warnings;
}
