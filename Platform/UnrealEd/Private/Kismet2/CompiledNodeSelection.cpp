#include "Kismet2/CompiledNodeSelection.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_Composite.h"
#include "K2Node_Event.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_InputAction.h"
#include "K2Node_InputKey.h"
#include "K2Node_InputTouch.h"
#include "K2Node_Knot.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_Timeline.h"
#include "K2Node_Tunnel.h"
#include "Templates/Casts.h"

namespace
{
	bool IsExec(const UEdGraphPin* Pin) { return Pin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec; }

	bool HasPin(const UEdGraphNode* Node, TFunctionRef<bool(const UEdGraphPin*)> Predicate)
	{
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin && Predicate(Pin))
			{
				return true;
			}
		}
		return false;
	}

	bool HasExecPin(const UEdGraphNode* Node) { return HasPin(Node, [](const UEdGraphPin* Pin) { return IsExec(Pin); }); }

	/**
	 * Whether the compile treats Node as pure. Macro instances and collapsed graphs are expanded before pruning, so
	 * one runs as what it holds: impure when it has exec pins; left unexpanded, it is a tunnel, never pure. The
	 * tunnels of a collapsed graph are never pure; nodes that are not K2 nodes (comments) are.
	 */
	bool IsPure(const UEdGraphNode* Node, bool bTunnelsExpanded)
	{
		if (bTunnelsExpanded && (Node->IsA<UK2Node_MacroInstance>() || Node->IsA<UK2Node_Composite>()))
		{
			return !HasExecPin(Node);
		}
		if (Node->IsA<UK2Node_Tunnel>())
		{
			return false;
		}
		const UK2Node* K2Node = Cast<UK2Node>(Node);
		return !K2Node || K2Node->IsNodePure();
	}

	/**
	 * Whether the K2 pruning keeps Node whatever its links: an animation node (one the K2 schema refuses) is left to the
	 * animation compiler, which prunes what no pose link takes to a result.
	 */
	bool IsLeftToAnimationCompiler(const UEdGraphNode* Node)
	{
		const UK2Node* K2Node = Cast<UK2Node>(Node);
		return K2Node && !K2Node->IsNodePure() && !K2Node->CanCreateUnderSpecifiedSchema(GetDefault<UEdGraphSchema_K2>());
	}

	bool HasLinkedExecOutput(const UEdGraphNode* Node)
	{
		return HasPin(Node, [](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Output && IsExec(Pin) && !Pin->LinkedTo.IsEmpty(); });
	}

	bool HasInputPin(const UEdGraphNode* Node) { return HasPin(Node, [](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Input; }); }

	/** The entry points of a graph by their kind, whichever pruning. */
	bool IsRootByKind(const UEdGraphNode* Node)
	{
		const UK2Node* K2Node = Cast<UK2Node>(Node);
		return Node->IsA<UK2Node_FunctionEntry>() || Node->IsA<UK2Node_Event>() || Node->IsA<UK2Node_Timeline>() || (K2Node && K2Node->IsNodeRootSet());
	}

	bool IsRoot(const UEdGraphNode* Node, const TSet<const UEdGraphNode*>& ExtraRoots, bool bTunnelsExpanded)
	{
		if (IsRootByKind(Node) || ExtraRoots.Contains(Node))
		{
			return true;
		}
		// An impure node with no inputs (an input event before its expansion) starts a chain of its own.
		return Node->IsA<UK2Node>() && !IsPure(Node, bTunnelsExpanded) && !HasInputPin(Node);
	}

	/** An impure K2 node no exec wire can reach, which a pruning keeps, with a warning, unless it is an entry point. */
	bool IsImpureWithoutExecPins(const UEdGraphNode* Node)
	{
		// Animation nodes are still pruned; tunnels are never pure.
		const UK2Node* K2Node = Cast<UK2Node>(Node);
		return K2Node && !IsRootByKind(Node) && !Node->IsA<UK2Node_Tunnel>() && !K2Node->IsNodePure() && !HasExecPin(Node)
			&& K2Node->CanCreateUnderSpecifiedSchema(GetDefault<UEdGraphSchema_K2>());
	}

	/** Nodes reached from the starts through the pins Follow accepts, among the nodes still in the graph. */
	class FReach
	{
	public:
		FReach(const TSet<const UEdGraphNode*>& InGraphNodes, TFunctionRef<bool(const UEdGraphPin*)> InFollow) : GraphNodes(InGraphNodes), Follow(InFollow) {}

		void From(const UEdGraphNode* Start)
		{
			TArray<const UEdGraphNode*> Pending = {Start};
			while (!Pending.IsEmpty())
			{
				const UEdGraphNode* Node = Pending.Pop();
				bool bAlreadyReached = false;
				Reached.Add(Node, &bAlreadyReached);
				if (bAlreadyReached)
				{
					continue;
				}
				for (const UEdGraphPin* Pin : Node->Pins)
				{
					if (!Pin || !Follow(Pin))
					{
						continue;
					}
					for (const UEdGraphPin* Linked : Pin->LinkedTo)
					{
						const UEdGraphNode* Other = Linked ? Linked->GetOwningNode() : nullptr;
						if (Other && GraphNodes.Contains(Other) && !Reached.Contains(Other))
						{
							Pending.Add(Other);
						}
					}
				}
			}
		}

		TSet<const UEdGraphNode*> Reached;

	private:
		const TSet<const UEdGraphNode*>& GraphNodes;
		TFunctionRef<bool(const UEdGraphPin*)> Follow;
	};

	/** The nodes linked to Node through its value outputs. */
	TArray<const UEdGraphNode*> ValueReaders(const UEdGraphNode* Node)
	{
		TArray<const UEdGraphNode*> Readers;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin && Pin->Direction == EGPD_Output && !IsExec(Pin))
			{
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					if (Linked && Linked->GetOwningNode())
					{
						Readers.AddUnique(Linked->GetOwningNode());
					}
				}
			}
		}
		return Readers;
	}

	/**
	 * One pruning of GraphNodes from Roots, as the engine runs it: impure nodes no exec wire reaches, then what is no
	 * longer linked to an entry point, then pure nodes whose values nothing that runs reads. Returns what is kept;
	 * OutPrunedReaders, when given, gets the readers of each impure node pruned.
	 */
	TSet<const UEdGraphNode*> Prune(TSet<const UEdGraphNode*> GraphNodes, const TArray<const UEdGraphNode*>& Roots, bool bTunnelsExpanded,
		TMap<const UEdGraphNode*, TArray<const UEdGraphNode*>>* OutPrunedReaders)
	{
		const auto IsPureHere = [bTunnelsExpanded](const UEdGraphNode* Node) { return IsPure(Node, bTunnelsExpanded); };
		// Impure nodes that no exec wire from an entry point reaches never run. One that has no exec pin at all is kept.
		const auto ExecOutput = [](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Output && IsExec(Pin); };
		FReach Runs(GraphNodes, ExecOutput);
		for (const UEdGraphNode* Root : Roots)
		{
			Runs.From(Root);
		}
		for (auto It = GraphNodes.CreateIterator(); It; ++It)
		{
			const UEdGraphNode* Node = *It;
			const bool bKeptWithoutExec = Node->IsA<UK2Node>() && !Node->IsA<UK2Node_Tunnel>() && !HasExecPin(Node);
			if (!Runs.Reached.Contains(Node) && !IsPureHere(Node) && !bKeptWithoutExec)
			{
				if (OutPrunedReaders)
				{
					OutPrunedReaders->Add(Node, ValueReaders(Node));
				}
				It.RemoveCurrent();
			}
		}

		// What is no longer linked to an entry point at all.
		const auto AnyPin = [](const UEdGraphPin*) { return true; };
		FReach Linked(GraphNodes, AnyPin);
		for (const UEdGraphNode* Root : Roots)
		{
			if (GraphNodes.Contains(Root))
			{
				Linked.From(Root);
			}
		}
		for (auto It = GraphNodes.CreateIterator(); It; ++It)
		{
			if (!Linked.Reached.Contains(*It) && !IsLeftToAnimationCompiler(*It))
			{
				It.RemoveCurrent();
			}
		}

		// Pure nodes whose values no node that runs reads. Knots stay: they also carry exec wires.
		const auto ValueInput = [](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Input && !IsExec(Pin); };
		FReach Read(GraphNodes, ValueInput);
		for (const UEdGraphNode* Node : Runs.Reached)
		{
			if (Node->IsA<UK2Node>() && !IsPureHere(Node) && GraphNodes.Contains(Node))
			{
				Read.From(Node);
			}
		}
		for (auto It = GraphNodes.CreateIterator(); It; ++It)
		{
			const UEdGraphNode* Node = *It;
			if (Node->IsA<UK2Node>() && IsPureHere(Node) && !Node->IsA<UK2Node_Knot>() && !Read.Reached.Contains(Node))
			{
				It.RemoveCurrent();
			}
		}
		return GraphNodes;
	}
}

bool FCompiledNodeSelection::IsEventOnceExpanded(const UEdGraphNode* Node)
{
	// The input nodes are expanded into an event for each exec output wired.
	return Node->IsA<UK2Node_Event>()
		|| ((Node->IsA<UK2Node_InputKey>() || Node->IsA<UK2Node_InputAction>() || Node->IsA<UK2Node_InputTouch>()) && HasLinkedExecOutput(Node));
}

FCompiledNodeSelection FCompiledNodeSelection::Select(const UEdGraph& Graph, const TSet<const UEdGraphNode*>& ExtraRoots, bool bTunnelsExpanded)
{
	// Disabled nodes are left out of the compile, and with them their links.
	TSet<const UEdGraphNode*> GraphNodes;
	TArray<const UEdGraphNode*> Roots;
	for (const UEdGraphNode* Node : Graph.Nodes)
	{
		if (Node && Node->GetDesiredEnabledState() != ENodeEnabledState::Disabled)
		{
			GraphNodes.Add(Node);
		}
	}
	FCompiledNodeSelection Selection;
	for (const UEdGraphNode* Node : Graph.Nodes)
	{
		if (Node && GraphNodes.Contains(Node) && IsImpureWithoutExecPins(Node) && HasInputPin(Node))
		{
			Selection.WithoutExecAtExpansion.Add(Node);
		}
	}
	for (const UEdGraphNode* Node : GraphNodes)
	{
		if (IsRoot(Node, ExtraRoots, bTunnelsExpanded))
		{
			Roots.Add(Node);
		}
	}

	TMap<const UEdGraphNode*, TArray<const UEdGraphNode*>> PrunedReaders;
	Selection.Kept = Prune(MoveTemp(GraphNodes), Roots, bTunnelsExpanded, &PrunedReaders);
	// The engine prunes again as it compiles the graph's function: the nodes that were entry points only until the graph
	// was expanded are no longer, except those the expansion made events of.
	TArray<const UEdGraphNode*> FunctionRoots;
	for (const UEdGraphNode* Root : Roots)
	{
		if (Selection.IsKept(Root) && (IsRootByKind(Root) || ExtraRoots.Contains(Root) || IsEventOnceExpanded(Root)))
		{
			FunctionRoots.Add(Root);
		}
	}
	TMap<const UEdGraphNode*, TArray<const UEdGraphNode*>> PrunedReadersAtFunction;
	Selection.KeptAtFunction = Prune(Selection.Kept, FunctionRoots, bTunnelsExpanded, &PrunedReadersAtFunction);
	for (const UEdGraphNode* Node : Graph.Nodes)
	{
		const TArray<const UEdGraphNode*>* Readers = PrunedReaders.Find(Node);
		if (Readers && Readers->ContainsByPredicate([&Selection](const UEdGraphNode* Reader) { return Selection.IsKept(Reader); }))
		{
			Selection.PrunedButRead.Add(Node);
		}
		const TArray<const UEdGraphNode*>* ReadersAtFunction = PrunedReadersAtFunction.Find(Node);
		if (ReadersAtFunction && ReadersAtFunction->ContainsByPredicate([&Selection](const UEdGraphNode* Reader) { return Selection.KeptAtFunction.Contains(Reader); }))
		{
			Selection.PrunedButReadAtFunction.Add(Node);
		}
		if (Selection.IsKept(Node) && IsImpureWithoutExecPins(Node))
		{
			Selection.WithoutExecAtFunction.Add(Node);
		}
	}
	return Selection;
}
