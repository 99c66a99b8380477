#pragma once

#include "CoreMinimal.h"

class UEdGraph;
class UEdGraphNode;

/**
 * The nodes of a graph that a compile keeps, as the engine's compiler prunes a graph before it validates it: the
 * impure nodes reached along exec wires from the graph's entry points (events, function entries, timelines, the
 * nodes that say they are roots, such as an anim graph's result, and impure nodes without inputs), then what is still
 * linked to those, then of the pure nodes only those whose values a kept impure node reads. Animation nodes are kept
 * for the animation compiler to prune by their pose links. Nothing else is validated, so a node nothing runs or
 * reads gives no error.
 */
struct FCompiledNodeSelection
{
	/**
	 * Selects from the enabled nodes of Graph. ExtraRoots are entry points the graph's own nodes do not make (the
	 * tunnels of a collapsed graph whose node is kept). Without bTunnelsExpanded the macro instances and collapsed
	 * graphs' nodes stay in the graph as they are (a macro cycle stopped their expansion).
	 */
	static FCompiledNodeSelection Select(const UEdGraph& Graph, const TSet<const UEdGraphNode*>& ExtraRoots, bool bTunnelsExpanded);

	/** Whether Node is an event once its graph is expanded: an event, or an input node with an exec output wired. */
	static bool IsEventOnceExpanded(const UEdGraphNode* Node);

	/** Whether the compile keeps Node. */
	bool IsKept(const UEdGraphNode* Node) const { return Kept.Contains(Node); }

	TSet<const UEdGraphNode*> Kept;
	/**
	 * What the engine's second pruning, as it compiles the graph's function, keeps of Kept: it starts only from the
	 * entry points by their kind and the events the expansion made.
	 */
	TSet<const UEdGraphNode*> KeptAtFunction;
	/** Impure nodes left out because nothing runs them, though a kept node reads one of their values (read as defaults). */
	TArray<const UEdGraphNode*> PrunedButRead;
	/** The same of the second pruning: nodes of Kept left out of KeptAtFunction though a node of KeptAtFunction reads them. */
	TArray<const UEdGraphNode*> PrunedButReadAtFunction;
	/**
	 * Impure nodes without exec pins, which the engine keeps with a warning each time it prunes the graph and does not
	 * count them as entry points: when it expands the graph (those with inputs: one without is an entry point then), and
	 * when it compiles the graph's function (those still kept).
	 */
	TArray<const UEdGraphNode*> WithoutExecAtExpansion;
	TArray<const UEdGraphNode*> WithoutExecAtFunction;
};
