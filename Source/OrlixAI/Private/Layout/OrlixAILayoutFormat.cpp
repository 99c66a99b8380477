// Whole-graph formatting: each linked component of the given nodes laid out alone and put back at its old corner.

#include "OrlixAILayout.h"
#include "Layout/OrlixAILayoutInternal.h"
#include "OrlixAILog.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphNode_Comment.h"

namespace
{
	constexpr int64 FormatOverlapGap = 80;
	constexpr int64 FormatRefitMarginSide = 40;
	constexpr int64 FormatRefitMarginTop = 60;
	constexpr int64 FormatRefitMarginBottom = 40;

	/** A comment box and the nodes whose centres it held before anything moved. */
	struct FFormatCommentMembers
	{
		UEdGraphNode_Comment* Comment = nullptr;
		TArray<UEdGraphNode*> Members;
	};

	TArray<FFormatCommentMembers> FormatCollectCommentMembers(const UEdGraph& Graph, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		TArray<FFormatCommentMembers> Boxes;
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			if (OrlixAILayoutInternal::IsCommentBox(Node))
			{
				Boxes.Add({static_cast<UEdGraphNode_Comment*>(Node), {}});
			}
		}
		for (FFormatCommentMembers& Box : Boxes)
		{
			int64 MinX, MinY, MaxX, MaxY;
			OrlixAILayoutInternal::CommentBoxBounds(Box.Comment, MinX, MinY, MaxX, MaxY);
			for (UEdGraphNode* Node : Graph.Nodes)
			{
				if (!Node || FOrlixAILayout::IsCommentNode(Node))
				{
					continue;
				}
				const FNodeSize& Size = Sizes.Get(Node);
				const int64 CentreX = OrlixAILayoutInternal::CentreOf(Node->NodePosX, Size.Width);
				const int64 CentreY = OrlixAILayoutInternal::CentreOf(Node->NodePosY, Size.Height);
				if (CentreX >= MinX && CentreX <= MaxX && CentreY >= MinY && CentreY <= MaxY)
				{
					Box.Members.Add(Node);
				}
			}
		}
		return Boxes;
	}

	/**
	 * Fits a box around its members with margins and lists them as its contents. Members that left the graph
	 * meanwhile (knots dissolved by the reroute step) are no longer part of it.
	 */
	void FormatRefitComment(const FFormatCommentMembers& Box, const TSet<UEdGraphNode*>& GraphNodes, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		TArray<UEdGraphNode*> Members = Box.Members.FilterByPredicate([&GraphNodes](UEdGraphNode* Node) { return GraphNodes.Contains(Node); });
		if (Members.IsEmpty())
		{
			return;
		}
		int64 MinX = MAX_int64, MinY = MAX_int64, MaxX = MIN_int64, MaxY = MIN_int64;
		for (const UEdGraphNode* Node : Members)
		{
			const FNodeSize& Size = Sizes.Get(Node);
			MinX = FMath::Min<int64>(MinX, Node->NodePosX);
			MinY = FMath::Min<int64>(MinY, Node->NodePosY);
			MaxX = FMath::Max<int64>(MaxX, int64(Node->NodePosX) + Size.Width);
			MaxY = FMath::Max<int64>(MaxY, int64(Node->NodePosY) + Size.Height);
		}
		UEdGraphNode_Comment* Comment = Box.Comment;
		Comment->Modify();
		OrlixAILayoutInternal::SetNodePosition(Comment, MinX - FormatRefitMarginSide, MinY - FormatRefitMarginTop);
		Comment->NodeWidth = OrlixAILayoutInternal::ClampToInt32(MaxX - MinX + 2 * FormatRefitMarginSide);
		Comment->NodeHeight = OrlixAILayoutInternal::ClampToInt32(MaxY - MinY + FormatRefitMarginTop + FormatRefitMarginBottom);
		Comment->ClearNodesUnderComment();
		for (UEdGraphNode* Node : Members)
		{
			Comment->AddNodeUnderComment(Node);
		}
	}

	/**
	 * Lays out one component (its nodes in name order) and moves it so that its top-left corner lands on the grid
	 * point nearest its old one, then below the obstacles in its way; its own obstacles follow it.
	 */
	void FormatComponent(TArray<UEdGraphNode*> SortedComponent, int32 Block, TArray<OrlixAILayoutInternal::FOverlapObstacle>& Obstacles,
		TConstArrayView<int32> OwnObstacles, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		int64 OldX = MAX_int64, OldY = MAX_int64;
		for (const UEdGraphNode* Node : SortedComponent)
		{
			OldX = FMath::Min<int64>(OldX, Node->NodePosX);
			OldY = FMath::Min<int64>(OldY, Node->NodePosY);
		}
		OrlixAILayoutInternal::FIndexedLayout Layout = OrlixAILayoutInternal::BuildIndexedLayout(MoveTemp(SortedComponent), Sizes);
		OrlixAILayoutInternal::AssignLayers(Layout);
		OrlixAILayoutInternal::OrderWithinLayers(Layout);
		OrlixAILayoutInternal::AssignCoordinates(Layout);
		int64 NewX = MAX_int64, NewY = MAX_int64;
		for (const UEdGraphNode* Node : Layout.Nodes)
		{
			NewX = FMath::Min<int64>(NewX, Node->NodePosX);
			NewY = FMath::Min<int64>(NewY, Node->NodePosY);
		}
		const int64 DeltaX = OrlixAILayoutInternal::SnapToGrid64(OldX - NewX);
		const int64 DeltaY = OrlixAILayoutInternal::SnapToGrid64(OldY - NewY);
		for (UEdGraphNode* Node : Layout.Nodes)
		{
			OrlixAILayoutInternal::SetNodePosition(Node, int64(Node->NodePosX) + DeltaX, int64(Node->NodePosY) + DeltaY);
		}
		for (const int32 Own : OwnObstacles)
		{
			Obstacles[Own].Block = Block;
		}
		OrlixAILayoutInternal::ResolveOverlaps(Layout.Nodes, Layout.Sizes, Obstacles, Block);
		for (const int32 Own : OwnObstacles)
		{
			Obstacles[Own].X = Obstacles[Own].Node->NodePosX;
			Obstacles[Own].Y = Obstacles[Own].Node->NodePosY;
		}
	}
}

namespace OrlixAILayoutInternal
{
	void ResolveOverlaps(TConstArrayView<UEdGraphNode*> Nodes, TConstArrayView<FNodeSize> Sizes, TConstArrayView<FOverlapObstacle> Obstacles,
		int32 Block)
	{
		if (Nodes.IsEmpty())
		{
			return;
		}
		int64 MinX = MAX_int64, MinY = MAX_int64, MaxX = MIN_int64, MaxY = MIN_int64;
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			const UEdGraphNode* Node = Nodes[Index];
			const FNodeSize& Size = Sizes[Index];
			MinX = FMath::Min<int64>(MinX, Node->NodePosX);
			MinY = FMath::Min<int64>(MinY, Node->NodePosY);
			MaxX = FMath::Max<int64>(MaxX, int64(Node->NodePosX) + Size.Width);
			MaxY = FMath::Max<int64>(MaxY, int64(Node->NodePosY) + Size.Height);
		}
		// Only the block moves, and only down. Each push clears every node the block overlaps where it stands and is
		// at least 80, so the pushes end once no node beside the block's columns reaches below its top.
		struct FOverlapSpan
		{
			int64 Top;
			int64 Bottom;
		};
		TArray<FOverlapSpan> Spans;
		for (const FOverlapObstacle& Obstacle : Obstacles)
		{
			const int64 Bottom = Obstacle.Y + Obstacle.Height;
			if (MinX < Obstacle.X + Obstacle.Width && Obstacle.X < MaxX && Bottom > MinY && Obstacle.Block != Block)
			{
				Spans.Add({Obstacle.Y, Bottom});
			}
		}
		int64 TotalPush = 0;
		auto Push = [&MinY, &MaxY, &TotalPush](int64 LowestBottom)
		{
			const int64 Distance = RoundUpToGrid(LowestBottom - MinY + FormatOverlapGap);
			MinY += Distance;
			MaxY += Distance;
			TotalPush += Distance;
		};
		// A few pushes scan the nodes beside the block; a block that keeps landing on further nodes (a heap of
		// unplaced nodes) sorts them by their top edge once and takes them in as its bottom edge passes them.
		constexpr int32 ScanningPushes = 4;
		bool bClear = false;
		for (int32 Round = 0; Round < ScanningPushes && !bClear; ++Round)
		{
			int64 LowestBottom = MIN_int64;
			for (const FOverlapSpan& Span : Spans)
			{
				if (Span.Top < MaxY && Span.Bottom > MinY)
				{
					LowestBottom = FMath::Max(LowestBottom, Span.Bottom);
				}
			}
			bClear = LowestBottom == MIN_int64;
			if (!bClear)
			{
				Push(LowestBottom);
			}
		}
		if (!bClear)
		{
			Spans.Sort([](const FOverlapSpan& A, const FOverlapSpan& B) { return A.Top < B.Top; });
			int64 LowestBottom = MIN_int64;
			for (int32 Next = 0;;)
			{
				for (; Next < Spans.Num() && Spans[Next].Top < MaxY; ++Next)
				{
					LowestBottom = FMath::Max(LowestBottom, Spans[Next].Bottom);
				}
				if (LowestBottom <= MinY)
				{
					break;
				}
				Push(LowestBottom);
			}
		}
		if (TotalPush > 0)
		{
			for (UEdGraphNode* Node : Nodes)
			{
				SetNodePosition(Node, Node->NodePosX, int64(Node->NodePosY) + TotalPush);
			}
		}
	}
}

TSet<UEdGraphNode*> FOrlixAILayout::ExpandToSubgraph(const TSet<UEdGraphNode*>& Seeds)
{
	TSet<UEdGraphNode*> Result;
	TArray<UEdGraphNode*> Queue;
	for (UEdGraphNode* Seed : Seeds)
	{
		if (Seed && !IsCommentNode(Seed) && !Result.Contains(Seed))
		{
			Result.Add(Seed);
			Queue.Add(Seed);
		}
	}
	for (int32 Front = 0; Front < Queue.Num(); ++Front)
	{
		for (const UEdGraphPin* Pin : Queue[Front]->Pins)
		{
			if (!Pin)
			{
				continue;
			}
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				UEdGraphNode* Next = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
				if (Next && !IsCommentNode(Next) && !Result.Contains(Next))
				{
					Result.Add(Next);
					Queue.Add(Next);
				}
			}
		}
	}
	return Result;
}

void FOrlixAILayout::ResolveOverlaps(FLayoutGraph& Graph, const TArray<UEdGraphNode*>& Others)
{
	// Block 0 is the laid-out graph: a node with a size in it never stands in its own way.
	TArray<OrlixAILayoutInternal::FOverlapObstacle> Obstacles;
	for (UEdGraphNode* Other : Others)
	{
		if (Other && !IsCommentNode(Other))
		{
			const FNodeSize Size = EstimateNodeSize(Other);
			Obstacles.Add({Other, Other->NodePosX, Other->NodePosY, Size.Width, Size.Height, Graph.Size.Contains(Other) ? 0 : INDEX_NONE});
		}
	}
	TArray<FNodeSize> Sizes;
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		const FNodeSize* Found = Graph.Size.Find(Node);
		Sizes.Add(Found ? *Found : EstimateNodeSize(nullptr));
	}
	OrlixAILayoutInternal::ResolveOverlaps(Graph.Nodes, Sizes, Obstacles, 0);
}

void FOrlixAILayout::FormatNodes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes, bool bReroute, bool bGroup)
{
	if (!Graph)
	{
		return;
	}
	TSet<UEdGraphNode*> Dirty;
	auto AddDirty = [&Dirty](UEdGraphNode* Node)
	{
		if (Node && !IsCommentNode(Node))
		{
			Dirty.Add(Node);
		}
	};
	if (Nodes.IsEmpty())
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			AddDirty(Node);
		}
	}
	else
	{
		for (UEdGraphNode* Node : Nodes)
		{
			AddDirty(Node);
		}
	}
	if (Dirty.IsEmpty())
	{
		return;
	}

	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	// A pin linked into another graph (a broken file) must not let the layout move that graph's nodes.
	TSet<UEdGraphNode*> Expanded;
	for (UEdGraphNode* Node : ExpandToSubgraph(Dirty))
	{
		if (Node->GetGraph() == Graph)
		{
			Expanded.Add(Node);
		}
	}
	const TArray<FFormatCommentMembers> Boxes = FormatCollectCommentMembers(*Graph, Sizes);

	// Components in the name order of their first nodes, each held in name order. Nodes outside the set (in
	// another graph) still join what they link, as ExpandToSubgraph walks them.
	const TArray<UEdGraphNode*> SortedExpanded = SortNodesByName(Expanded);
	TMap<const UEdGraphNode*, int32> ExpandedRank;
	ExpandedRank.Reserve(SortedExpanded.Num());
	for (int32 Rank = 0; Rank < SortedExpanded.Num(); ++Rank)
	{
		ExpandedRank.Add(SortedExpanded[Rank], Rank);
	}
	TArray<TArray<UEdGraphNode*>> Components;
	TArray<bool> bVisited;
	bVisited.SetNumZeroed(SortedExpanded.Num());
	for (int32 Rank = 0; Rank < SortedExpanded.Num(); ++Rank)
	{
		if (bVisited[Rank])
		{
			continue;
		}
		TArray<int32> MemberRanks;
		for (UEdGraphNode* Member : ExpandToSubgraph({SortedExpanded[Rank]}))
		{
			if (const int32* MemberRank = ExpandedRank.Find(Member))
			{
				MemberRanks.Add(*MemberRank);
				bVisited[*MemberRank] = true;
			}
		}
		MemberRanks.Sort();
		TArray<UEdGraphNode*>& Component = Components.AddDefaulted_GetRef();
		Component.Reserve(MemberRanks.Num());
		for (const int32 MemberRank : MemberRanks)
		{
			Component.Add(SortedExpanded[MemberRank]);
		}
	}

	// Positions are read when tested: a component laid out earlier stands in the way at its new place.
	TArray<UEdGraphNode*> AllNodes;
	Graph->GetNodesOfClass(AllNodes);
	TArray<OrlixAILayoutInternal::FOverlapObstacle> Obstacles;
	Obstacles.Reserve(AllNodes.Num());
	TMap<const UEdGraphNode*, int32> ObstacleOf;
	ObstacleOf.Reserve(AllNodes.Num());
	for (UEdGraphNode* Node : AllNodes)
	{
		if (Node && !IsCommentNode(Node))
		{
			const FNodeSize& Size = Sizes.Get(Node);
			ObstacleOf.Add(Node, Obstacles.Num());
			Obstacles.Add({Node, Node->NodePosX, Node->NodePosY, Size.Width, Size.Height, INDEX_NONE});
		}
	}
	for (int32 Block = 0; Block < Components.Num(); ++Block)
	{
		TArray<int32> OwnObstacles;
		OwnObstacles.Reserve(Components[Block].Num());
		for (const UEdGraphNode* Node : Components[Block])
		{
			if (const int32* Own = ObstacleOf.Find(Node))
			{
				OwnObstacles.Add(*Own);
			}
		}
		FormatComponent(Components[Block], Block, Obstacles, OwnObstacles, Sizes);
	}

	if (bReroute)
	{
		OrlixAILayoutInternal::InsertReroutes(Graph, Expanded, SortedExpanded, Sizes);
	}
	const TSet<UEdGraphNode*> GraphNodes = OrlixAILayoutInternal::GraphNodeSet(*Graph);
	for (const FFormatCommentMembers& Box : Boxes)
	{
		FormatRefitComment(Box, GraphNodes, Sizes);
	}
	if (bGroup)
	{
		GroupEventSubtrees(Graph, Expanded);
	}
	UE_LOG(LogOrlixAILayout, Log, TEXT("Format applied to %d nodes across %d component(s)"), Expanded.Num(), Components.Num());
}
