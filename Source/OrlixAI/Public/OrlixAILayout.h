#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"
#include "OrlixLayeredLayout.h"

class UEdGraph;
class UEdGraphNode;

/** Which pins of a graph form its main flow (its spine). */
enum class EGraphLayoutProfile : uint8
{
	/** Execution pins. */
	K2Exec = 0,
	/** Pose pins of animation graphs. */
	AnimPose = 1,
	/** No spine: material graphs. */
	MaterialData = 2,
};

/** The size a node is assumed to have, in graph units. */
struct FNodeSize
{
	int32 Width = 0;
	int32 Height = 0;
};

/**
 * Lays out editor graphs (event, function, animation and material graphs) on the layered layout library.
 *
 * Static operations only, game thread only. Every operation runs inside the caller's undo transaction and marks
 * for undo only what it creates or refits itself (knots, comment boxes); callers mark the existing nodes they let
 * it move. Sizes always come from EstimateNodeSize, so the result never depends on an open graph editor, and every
 * order used is the nodes' graph order (their place in the graph's Nodes array), never their names, addresses or set
 * order: the same graph is laid out the same way whatever its nodes are called. Positions are computed in 64 bits
 * and written clamped to the int32 range, since saved files and model text may hold any value.
 */
class ORLIXAI_API FOrlixAILayout
{
public:
	/** An integer rectangle by its edges. */
	struct FRect
	{
		int32 MinX = 0;
		int32 MinY = 0;
		int32 MaxX = 0;
		int32 MaxY = 0;
	};

	/** The working graph of one layout run over one node set; nodes belong to the editor graph. */
	struct FLayoutGraph
	{
		/** The node set in graph order. */
		TArray<UEdGraphNode*> Nodes;
		/** Distinct other nodes of the set that a node's output pins link to, in order of discovery. */
		TMap<UEdGraphNode*, TArray<UEdGraphNode*>> Succ;
		/** The reverse of Succ. */
		TMap<UEdGraphNode*, TArray<UEdGraphNode*>> Pred;
		/** Column of each node, from 0. */
		TMap<UEdGraphNode*, int32> Layer;
		/** Place of each node inside its column, from 0 at the top. */
		TMap<UEdGraphNode*, int32> Order;
		/** EstimateNodeSize of every node, taken once when the graph is built. */
		TMap<UEdGraphNode*, FNodeSize> Size;
	};

	/** The solver of one layout graph and the way back to the editor graph. */
	struct FSolverInputs
	{
		FLayeredLayout Layout;
		/** Solver vertex of every node of the layout graph. */
		TMap<UEdGraphNode*, int32> NodeToVertex;
		/** Entry e: the (output pin, linked pin) pair that solver edge e was made from. */
		TArray<TPair<UEdGraphPin*, UEdGraphPin*>> EdgePins;
	};

	/** Sort key of one node while a layer is reordered. */
	struct FOrderKey
	{
		/** Mean place of the node's neighbours, times 1000. */
		int32 Barycenter = 0;
		/** Smallest output-pin index among the node's incoming links; MAX_int32 without one. */
		int32 PinIndex = MAX_int32;
		/** Place in graph order, which breaks the remaining ties. */
		int32 GraphOrder = 0;
		UEdGraphNode* Node = nullptr;
	};

	FOrlixAILayout() = delete;

	// Profiles, predicates and node metrics.

	/** K2Exec for a null graph or schema, AnimPose for the animation graph schema, MaterialData for a material schema. */
	static EGraphLayoutProfile SelectProfile(const UEdGraph* Graph);
	/** The profile of the graph that the first non-null node belongs to; K2Exec without one. */
	static EGraphLayoutProfile SelectProfile(const FLayoutGraph& Graph);
	static bool ProfileHasSpine(EGraphLayoutProfile Profile);
	static bool IsSpinePin(const UEdGraphPin* Pin, EGraphLayoutProfile Profile);
	static bool IsSpineNode(const UEdGraphNode* Node, EGraphLayoutProfile Profile);
	static bool HasExecPins(const UEdGraphNode* Node);
	/** True when the node has an exec output and no exec input with a link: a chain of execution starts there. */
	static bool StartsExecChain(const UEdGraphNode* Node);
	/** The node's class name contains "Comment"; Node must not be null. */
	static bool IsCommentNode(const UEdGraphNode* Node);
	/** Non-null, shown pins of one direction (advanced pins count). */
	static int32 CountVisiblePins(const UEdGraphNode* Node, EEdGraphPinDirection Direction);
	/** The size the layout assumes: by class and title; comments by their stored size; 220 x 74 for null. */
	static FNodeSize EstimateNodeSize(const UEdGraphNode* Node);
	/** The node's rectangle at its position with its estimated size; Node must not be null. */
	static FRect NodeRect(const UEdGraphNode* Node);
	/** Y of the pin's row below the node's top edge: 38 + 24 per earlier shown pin of its direction. */
	static float PinOffsetY(const UEdGraphNode* Node, const UEdGraphPin* Pin);
	/** The nearest multiple of 16, halves away from zero. */
	static int32 SnapToGrid(int32 Value);

	// Layers, order and coordinates.

	/**
	 * The non-null members in graph order: as their graph's Nodes array holds them, graphs by path name. Members their
	 * graph does not hold (never added to one) come last, by name, as nothing else orders them.
	 */
	static TArray<UEdGraphNode*> SortNodesByGraphOrder(const TSet<UEdGraphNode*>& Nodes);
	/** Nodes, Succ, Pred and Size of a set; links seen from output pins, one edge per linked pair. */
	static FLayoutGraph BuildLayoutGraph(const TSet<UEdGraphNode*>& Nodes);
	/** Longest-path layers in graph-ordered topological order; spine profiles pull data nodes to their consumers. */
	static void AssignLayers(FLayoutGraph& Graph);
	/** Graph order per layer, then one downward and one upward barycentre sweep. */
	static void OrderWithinLayers(FLayoutGraph& Graph);
	/** Configures the solver and adds one vertex per node with its seeds and one edge per link. */
	static void BuildSolverInputs(const FLayoutGraph& Graph, FSolverInputs& Inputs);
	/** Solves and writes every node's position: X its column, Y the solver's, snapped. Marks nothing for undo. */
	static void AssignCoordinates(FLayoutGraph& Graph);

	// Reroute knots and comment groups.

	/**
	 * Dissolves the set's knots and cuts every wire of the set spanning several layers with one knot per layer, each
	 * on the place the layout keeps free for the wire in that layer (measured from the wire's source node), so that
	 * on laid-out nodes no knot stands on a node.
	 */
	static void InsertReroutes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes);
	/** Frames each root's (event's) downstream subtree of the set in a comment box coloured by its title; the walk goes through knots. */
	static void GroupEventSubtrees(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes);
	/** The colour for a title by the first keyword row it matches. */
	static FLinearColor KeywordColorForTitle(const FString& Title);

	// Formatting and placement.

	/**
	 * Lays out the components of the given nodes (every node when empty), then knots, comment refits and groups.
	 * The layout sees through knots; the components stand in rows in the graph order of their first nodes, in the
	 * rows that come nearest a landscape view's proportions, no two overlapping, at the set's old top-left corner and
	 * below any other node in their way; each comment box is fitted until it holds what it covers: formatting the
	 * result again moves nothing.
	 */
	static void FormatNodes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes, bool bReroute, bool bGroup);
	/** The non-comment seeds with every node linked to them, comment nodes excluded. */
	static TSet<UEdGraphNode*> ExpandToSubgraph(const TSet<UEdGraphNode*>& Seeds);
	/** Pushes the laid-out nodes down as one block until they overlap none of Others, each push on the grid. */
	static void ResolveOverlaps(FLayoutGraph& Graph, const TArray<UEdGraphNode*>& Others);
	/** Places newly created nodes beside the existing nodes they are wired to without moving any existing node. */
	static void PlaceNewNodes(UEdGraph* Graph, const TSet<UEdGraphNode*>& NewNodes, TSet<UEdGraphNode*>* OutUnanchored, bool bPullToConsumer);
};
