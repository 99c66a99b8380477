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

	/** One node that a laid-out block must not overlap, with its estimated size. */
	struct FOverlapObstacle
	{
		UEdGraphNode* Node = nullptr;
		int64 Width = 0;
		int64 Height = 0;
	};

	/** BuildLayoutGraph with sizes from a shared cache. */
	FOrlixAILayout::FLayoutGraph BuildLayoutGraph(const TSet<UEdGraphNode*>& Nodes, FNodeSizeCache& Sizes);
	/** ResolveOverlaps against obstacles whose sizes are already known (comments already left out). */
	void ResolveOverlaps(FOrlixAILayout::FLayoutGraph& Graph, TConstArrayView<FOverlapObstacle> Obstacles);
	/**
	 * Left edge of every layer from 0 to the largest: column k + 1 starts max(300, widest node of column k + 80)
	 * right of column k, so a wide node never reaches into the next column.
	 */
	TArray<int64> ComputeColumnX(const FOrlixAILayout::FLayoutGraph& Graph);
}
