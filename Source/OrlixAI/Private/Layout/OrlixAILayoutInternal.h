#pragma once

#include "CoreMinimal.h"
#include "OrlixAILayout.h"

class UEdGraph;
class UEdGraphNode;

/**
 * What the layout's steps share beyond FOrlixAILayout's public operations: 64-bit position arithmetic with
 * clamped writes, the cumulative column positions, and a per-call cache of estimated sizes (a title query per
 * node and call, not per comparison).
 */
namespace OrlixAILayoutInternal
{
	/** Offset used to keep a new column clear of the widest node of the column before it. */
	constexpr int64 ColumnMargin = 80;
	constexpr int64 ColumnPitch = 300;
	constexpr int64 GridSize = 16;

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

	/** True for reroute knots (UK2Node_Knot and its subclasses). */
	bool IsKnot(const UEdGraphNode* Node);

	/**
	 * The working form of one layout run: nodes by index in name order, and the neighbour lists, layers, orders
	 * and sizes as arrays by that index.
	 */
	struct FIndexedLayout
	{
		/** One wire between two distinct nodes of the set, in the order of the source's output pins. */
		struct FWire
		{
			int32 From = 0;
			int32 To = 0;
			UEdGraphPin* FromPin = nullptr;
			UEdGraphPin* ToPin = nullptr;
		};

		TArray<UEdGraphNode*> Nodes;
		TArray<FNodeSize> Sizes;
		/** Distinct other nodes that a node's output pins link to, in order of discovery (FLayoutGraph::Succ). */
		TArray<TArray<int32>> Succ;
		TArray<TArray<int32>> Pred;
		/** Every wire, one solver edge each. */
		TArray<FWire> Wires;
		/** Column of each node; empty until layers are assigned. */
		TArray<int32> Layer;
		/** Place inside its column; empty until the order is set. */
		TArray<int32> Order;
		EGraphLayoutProfile Profile = EGraphLayoutProfile::K2Exec;
	};

	/** The indexed layout of nodes already in name order, with sizes from a shared cache. */
	FIndexedLayout BuildIndexedLayout(TArray<UEdGraphNode*> SortedNodes, FNodeSizeCache& Sizes);
	/** FOrlixAILayout::AssignLayers on the indexed form. */
	void AssignLayers(FIndexedLayout& Layout);
	/** FOrlixAILayout::OrderWithinLayers on the indexed form. */
	void OrderWithinLayers(FIndexedLayout& Layout);
	/** Vertex i is node i; seed ranks always, seed orders when the layout has them; edge e is wire e. */
	void BuildSolverInputs(const FIndexedLayout& Layout, FLayeredLayout& OutSolver);
	/** FOrlixAILayout::AssignCoordinates on the indexed form. */
	void AssignCoordinates(FIndexedLayout& Layout);
	/**
	 * Left edge of every layer from 0 to the largest: column k + 1 starts max(300, widest node of column k + 80)
	 * right of column k, so a wide node never reaches into the next column.
	 */
	TArray<int64> ComputeColumnX(const FIndexedLayout& Layout);

	/** One node that a laid-out block must not overlap, where it stands now, with its estimated size. */
	struct FOverlapObstacle
	{
		UEdGraphNode* Node = nullptr;
		int64 X = 0;
		int64 Y = 0;
		int64 Width = 0;
		int64 Height = 0;
		/** The block the node belongs to (a block never stands in its own way); INDEX_NONE for none. */
		int32 Block = INDEX_NONE;
	};

	/**
	 * Pushes the block of Nodes (with their Sizes) down as one until it overlaps none of the obstacles outside
	 * the block, each push on the grid (comments already left out of the obstacles).
	 */
	void ResolveOverlaps(TConstArrayView<UEdGraphNode*> Nodes, TConstArrayView<FNodeSize> Sizes, TConstArrayView<FOverlapObstacle> Obstacles,
		int32 Block);
	/**
	 * InsertReroutes with the set's nodes already in name order (SortedNodes); Sizes may serve nodes that the
	 * dissolution of earlier knots left untouched.
	 */
	void InsertReroutes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes, TConstArrayView<UEdGraphNode*> SortedNodes, FNodeSizeCache& Sizes);
}
