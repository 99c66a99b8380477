#pragma once

#include "CoreMinimal.h"
#include "OrlixAILayout.h"

class UEdGraph;
class UEdGraphNode;

/**
 * What the layout's steps share beyond FOrlixAILayout's public operations: 64-bit position arithmetic with
 * clamped writes, the cumulative column positions, a per-call cache of estimated sizes (a title query per node and
 * call, not per comparison), the indexed layout that may see through knots and its solution apart from the nodes,
 * the places of knots, the push of a block below what stands in its way, and the knot chains a reroute makes.
 */
namespace OrlixAILayoutInternal
{
	/** Offset used to keep a new column clear of the widest node of the column before it. */
	constexpr int64 ColumnMargin = 80;
	constexpr int64 ColumnPitch = 300;
	constexpr int64 GridSize = 16;
	/** A knot's estimated width and height. */
	constexpr int32 KnotSize = 16;

	int32 ClampToInt32(int64 Value);
	/** SnapToGrid's rule on 64-bit values. */
	int64 SnapToGrid64(int64 Value);
	/** Rounds a non-negative distance up to the next multiple of the grid. */
	int64 RoundUpToGrid(int64 Value);
	/** Writes a position, each coordinate clamped to the int32 range. */
	void SetNodePosition(UEdGraphNode* Node, int64 X, int64 Y);
	/** (2 * Pos + Size) / 2, truncated toward zero. */
	int64 CentreOf(int64 Pos, int64 Size);
	/** The graph's current nodes, for membership tests. */
	TSet<UEdGraphNode*> GraphNodeSet(const UEdGraph& Graph);
	/** True for UEdGraphNode_Comment and its subclasses (the boxes that get refitted). */
	bool IsCommentBox(const UEdGraphNode* Node);
	/** Comment box edges: its stored size, at least 100 x 40. */
	void CommentBoxBounds(const UEdGraphNode* Comment, int64& OutMinX, int64& OutMinY, int64& OutMaxX, int64& OutMaxY);

	/** Estimated node sizes, each taken once for the lifetime of the cache (one layout call). */
	class FNodeSizeCache
	{
	public:
		const FNodeSize& Get(const UEdGraphNode* Node);
		/** Makes room for the sizes of Number nodes. */
		void Reserve(int32 Number) { Sizes.Reserve(Number); }

	private:
		TMap<const UEdGraphNode*, FNodeSize> Sizes;
	};

	/**
	 * EstimateNodeSize's width short of the title: the exact width of null nodes, comments and knots (returns
	 * false), otherwise the class's base width, which the title can still widen up to MaxTitledNodeWidth (returns
	 * true).
	 */
	bool EstimateNodeWidthBeforeTitle(const UEdGraphNode* Node, int32& OutWidth);
	/** EstimateNodeSize's height, which never depends on the title. */
	int32 EstimateNodeHeight(const UEdGraphNode* Node);
	/** The widest that a node whose title counts can be. */
	constexpr int32 MaxTitledNodeWidth = 400;

	/** True for reroute knots (UK2Node_Knot and its subclasses), which formatting sees through. */
	bool IsKnot(const UEdGraphNode* Node);

	/**
	 * The working form of one layout run: nodes by index in graph order, and the neighbour lists, layers, orders
	 * and sizes as arrays by that index. A layout that sees through knots takes only the other nodes as its nodes
	 * and joins them by their wires through the knots, so that knots never change where the nodes go.
	 */
	struct FIndexedLayout
	{
		/** One wire between two distinct nodes of the set. */
		struct FWire
		{
			int32 From = 0;
			int32 To = 0;
			UEdGraphPin* FromPin = nullptr;
			UEdGraphPin* ToPin = nullptr;
			/** The knots the wire runs through, from its source on; empty for a direct link. */
			TArray<UEdGraphNode*> Knots;
		};

		TArray<UEdGraphNode*> Nodes;
		TArray<FNodeSize> Sizes;
		/** Distinct other nodes that a node's output pins link to, in order of discovery (FLayoutGraph::Succ). */
		TArray<TArray<int32>> Succ;
		TArray<TArray<int32>> Pred;
		/**
		 * Every wire, one solver edge each: by source node, its output pins in pin order, and the wires of one
		 * pin by their far ends (the far node's place in graph order, then the far pin's place), so that the order links were
		 * made in, or a knot put on one of them, never changes the layout.
		 */
		TArray<FWire> Wires;
		/** Column of each node; empty until layers are assigned. */
		TArray<int32> Layer;
		/** Place inside its column; empty until the order is set. */
		TArray<int32> Order;
		EGraphLayoutProfile Profile = EGraphLayoutProfile::K2Exec;
		/** The knots this layout sees through. */
		TSet<const UEdGraphNode*> SeeThroughKnots;
	};

	/**
	 * The indexed layout of nodes already in graph order, with sizes from a shared cache. Pre: no SeeThroughKnots
	 * among the nodes. Post: Nodes, Sizes, Succ, Pred and Wires filled, links through the SeeThroughKnots counting
	 * as wires between the nodes at their ends; no layers or orders yet.
	 */
	FIndexedLayout BuildIndexedLayout(TArray<UEdGraphNode*> SortedNodes, FNodeSizeCache& Sizes, TConstArrayView<UEdGraphNode*> SeeThroughKnots = {});
	/** FOrlixAILayout::AssignLayers on the indexed form. Pre: links built. Post: every node has a layer from 0. */
	void AssignLayers(FIndexedLayout& Layout);
	/** FOrlixAILayout::OrderWithinLayers on the indexed form. Pre: layers. Post: the places of each layer are 0 .. k - 1. */
	void OrderWithinLayers(FIndexedLayout& Layout);
	/** Vertex i is node i; seed ranks always, seed orders when the layout has them; edge e is wire e. */
	void BuildSolverInputs(const FIndexedLayout& Layout, FLayeredLayout& OutSolver);

	/** Where a layout puts its columns. */
	struct FColumns
	{
		/** Left edge of every layer from 0 to the largest. */
		TArray<int64> X;
		/** Width of the widest node of each layer (0 for an empty one). */
		TArray<int64> Widest;
	};
	/**
	 * Column k + 1 starts max(300, widest node of column k + 80) right of column k, so a wide node never reaches
	 * into the next column.
	 */
	FColumns ComputeColumns(const FIndexedLayout& Layout);

	/** A place in a solved layout's frame: X its column's, Y the solver's, snapped to the grid. */
	struct FLayoutPoint
	{
		int64 X = 0;
		int64 Y = 0;
	};

	/** A layout's solution, not yet written to the nodes. */
	struct FSolvedLayout
	{
		FColumns Columns;
		/** Top-left corner of every node. */
		TArray<FLayoutPoint> Places;
		/** Per wire: the top-left corners of knots on its free spots, from the source side on. */
		TArray<TArray<FLayoutPoint>> WireSpots;
	};
	/**
	 * Solves a layout without moving a node. Pre: layers and orders. Post: every node has its place, no two nodes
	 * of a column overlap; with bWithWireSpots, every wire across more than one column has the places of the spots
	 * the solver kept free for it, one per column it crosses, and a knot standing on one overlaps no node.
	 */
	void SolveLayout(const FIndexedLayout& Layout, bool bWithWireSpots, FSolvedLayout& OutSolved);
	/** FOrlixAILayout::AssignCoordinates on the indexed form: solves and writes every node's place. */
	void AssignCoordinates(FIndexedLayout& Layout);

	/**
	 * Places of the knots a layout sees through (in the order given), in its solved frame. A wire's knots take its
	 * free spots when there are as many knots as spots (the chain a reroute made); otherwise, and for knots on no
	 * wire between two nodes, they stand in the free strips between columns, stacked apart. Pre: solved with wire
	 * spots. Post: no knot overlaps a node of the layout or another knot, and the places depend on the layout alone.
	 */
	TArray<FLayoutPoint> PlaceSeenThroughKnots(const FIndexedLayout& Layout, const FSolvedLayout& Solved, TConstArrayView<UEdGraphNode*> Knots);

	/**
	 * FOrlixAILayout::GroupEventSubtrees with the set already in graph order and the sizes of the caller's cache. Pre:
	 * SortedNodes holds the nodes of the non-empty Nodes in graph order.
	 */
	void GroupEventSubtrees(UEdGraph& Graph, TConstArrayView<UEdGraphNode*> SortedNodes, const TSet<UEdGraphNode*>& Nodes, FNodeSizeCache& Sizes);

	/** The linked components of a set given in graph order, each in graph order, in the order of their first nodes. */
	TArray<TArray<UEdGraphNode*>> SplitIntoComponents(TConstArrayView<UEdGraphNode*> SortedSet);

	/** Free room kept below whatever a block is pushed past, and between two components packed side by side or in rows. */
	constexpr int64 BlockGap = 80;

	/** A rectangle that a block being laid out must not overlap, where it stands now. */
	struct FOverlapObstacle
	{
		int64 X = 0;
		int64 Y = 0;
		int64 Width = 0;
		int64 Height = 0;
		/** The block it belongs to (a block never stands in its own way); INDEX_NONE for none. */
		int32 Block = INDEX_NONE;
	};

	/** The bounds of a set of rectangles. */
	struct FBlockBounds
	{
		int64 MinX = MAX_int64;
		int64 MinY = MAX_int64;
		int64 MaxX = MIN_int64;
		int64 MaxY = MIN_int64;

		void Add(int64 X, int64 Y, int64 Width, int64 Height);
		bool IsEmpty() const { return MinX > MaxX; }
	};

	/**
	 * Obstacles in order of their top edges, and the height of the tallest: a block reads only those whose top edge lies
	 * between its own top less that height and its bottom.
	 */
	struct FObstaclesByTop
	{
		TArray<FOverlapObstacle> Obstacles;
		int64 TallestHeight = 0;

		/** Adds at the end: the order holds when they are added in order of Y. */
		void Add(const FOverlapObstacle& Obstacle);
		void SortByTop();
	};

	/**
	 * How far the block must go down, as one, to overlap none of the obstacles outside it (comments already left
	 * out of them): each push clears every obstacle the block overlaps where it stands, BlockGap below the lowest, and
	 * is rounded up to the grid. Post: the block moved down by the result overlaps no obstacle of another block.
	 */
	int64 OverlapPush(const FBlockBounds& Block, const FObstaclesByTop& Obstacles, int32 BlockIndex);

	/**
	 * Where to move each of the boxes (given in their own frames, none empty) so that they stand in rows, in the
	 * order given, left to right and rows top to bottom, at least BlockGap apart, in the rows whose bounds come
	 * nearest the proportions of a landscape editor view (16:9). Each move is a multiple of the grid and depends on
	 * the boxes alone. Post: no two moved boxes overlap; each box stands less than a grid step right of and below
	 * its place, the places of a row share their top, and the rows start at X 0, the first at Y 0.
	 */
	TArray<FLayoutPoint> PackInRows(TConstArrayView<FBlockBounds> Boxes);

	/** Whether knots can go into the graph; a graph without schema and a material graph get a warning and no. */
	bool CanRerouteGraph(const UEdGraph& Graph);
	/**
	 * Replaces every knot among Nodes by direct links from its sources to its targets and removes it, as a
	 * formatting that threads new knots starts. A knot whose direct links the schema refuses stays with its wires.
	 * Returns the knots removed. Post: what each node's outputs reach through knots is unchanged.
	 */
	TSet<UEdGraphNode*> DissolveKnots(UEdGraph& Graph, const TSet<UEdGraphNode*>& Nodes);

	/** A chain of knots to thread a wire through, one per column the wire crosses. */
	struct FPlannedReroute
	{
		UEdGraphPin* Source = nullptr;
		UEdGraphPin* Target = nullptr;
		/** Top-left corners of the knots, from the source side on. */
		TArray<FLayoutPoint> Knots;
		/** Place of the wire's source node in the whole set's graph order, and the wire's place among that node's wires. */
		int32 SourceRank = 0;
		int32 WireOfSource = 0;
	};

	/**
	 * The chains of a solved layout: one knot on each free spot of every wire that crosses columns and runs through
	 * no knot yet, moved by Offset(source node) from the solved frame. SetRanks: the place of every node of the
	 * layout in the whole set's graph order. Pre: solved with wire spots.
	 */
	void PlanReroutes(const FIndexedLayout& Layout, const FSolvedLayout& Solved, TConstArrayView<int32> SetRanks,
		TFunctionRef<FLayoutPoint(int32 Source)> Offset, TArray<FPlannedReroute>& OutPlanned);
	/**
	 * Makes the planned knots and threads each wire through its chain, wire by wire in the set's edge order (by
	 * source node, then the source's wires), from the wires' counts per source rank. A chain the schema refuses is
	 * removed again and its wire kept, with a warning naming the edge. Post: every node's outputs reach what they
	 * reached before, through knots or directly.
	 */
	void MakePlannedReroutes(UEdGraph& Graph, TArray<FPlannedReroute> Planned, TConstArrayView<int32> WireCountByRank);
}
