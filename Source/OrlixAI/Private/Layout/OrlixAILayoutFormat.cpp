// Whole-graph formatting: each linked component of the given nodes laid out alone, the components packed in rows at
// the set's old corner.

#include "OrlixAILayout.h"
#include "Layout/OrlixAILayoutInternal.h"
#include "OrlixAILog.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphNode_Comment.h"

namespace
{
	constexpr int64 FormatRefitMarginSide = 40;
	constexpr int64 FormatRefitMarginTop = 60;
	constexpr int64 FormatRefitMarginBottom = 40;

	/** Nodes that a comment box holds: any but comments and knots, which only carry wires and come and go with rerouting. */
	bool FormatIsCommentMember(const UEdGraphNode* Node)
	{
		return Node && !FOrlixAILayout::IsCommentNode(Node) && !OrlixAILayoutInternal::IsKnot(Node);
	}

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
				if (!FormatIsCommentMember(Node))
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
	 * The centres of the graph's nodes that comment boxes hold, where they stand after formatting, by Y for box queries:
	 * a box mostly frames a chain, which runs across many columns and few rows.
	 */
	class FFormatCentres
	{
	public:
		FFormatCentres(const UEdGraph& Graph, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
		{
			IndexOf.Reserve(Graph.Nodes.Num());
			ByY.Reserve(Graph.Nodes.Num());
			Nodes.Reserve(Graph.Nodes.Num());
			for (UEdGraphNode* Node : Graph.Nodes)
			{
				if (FormatIsCommentMember(Node))
				{
					const FNodeSize& Size = Sizes.Get(Node);
					IndexOf.Add(Node, Nodes.Num());
					ByY.Add({OrlixAILayoutInternal::CentreOf(Node->NodePosX, Size.Width), OrlixAILayoutInternal::CentreOf(Node->NodePosY, Size.Height), Nodes.Num()});
					Nodes.Add(Node);
				}
			}
			ByY.Sort([](const FCentre& A, const FCentre& B) { return A.Y < B.Y; });
		}

		int32 Num() const { return Nodes.Num(); }
		UEdGraphNode* NodeAt(int32 Index) const { return Nodes[Index]; }
		/** The node's index in graph order, INDEX_NONE for one no box holds (gone, a comment or a knot). */
		int32 IndexOfNode(const UEdGraphNode* Node) const
		{
			const int32* Found = IndexOf.Find(Node);
			return Found ? *Found : INDEX_NONE;
		}

		/**
		 * Marks every node whose centre lies in the box, bounds included, and lists the newly marked ones in OutAdded;
		 * true when one was not marked before.
		 */
		bool TakeIn(int64 MinX, int64 MinY, int64 MaxX, int64 MaxY, TArray<bool>& bInOut, TArray<int32>& OutAdded) const
		{
			bool bAdded = false;
			int32 First = 0;
			for (int32 Count = ByY.Num(); Count > 0;)
			{
				const int32 Half = Count / 2;
				if (ByY[First + Half].Y < MinY)
				{
					First += Half + 1;
					Count -= Half + 1;
				}
				else
				{
					Count = Half;
				}
			}
			for (int32 Index = First; Index < ByY.Num() && ByY[Index].Y <= MaxY; ++Index)
			{
				const FCentre& Centre = ByY[Index];
				if (Centre.X >= MinX && Centre.X <= MaxX && !bInOut[Centre.Node])
				{
					bInOut[Centre.Node] = true;
					OutAdded.Add(Centre.Node);
					bAdded = true;
				}
			}
			return bAdded;
		}

	private:
		struct FCentre
		{
			int64 X;
			int64 Y;
			int32 Node;
		};
		TArray<UEdGraphNode*> Nodes;
		TMap<const UEdGraphNode*, int32> IndexOf;
		TArray<FCentre> ByY;
	};

	/**
	 * Fits a box around its members with margins and lists them as its contents, in graph order. A node whose
	 * centre the fitted box comes to cover is taken in as well, until the box holds the centres of its members
	 * only, so that the next formatting finds the same members and fits the same box; a box without members takes
	 * in what its own box now covers. Members that left the graph meanwhile are no longer part of it; a box that
	 * holds nothing is not touched.
	 */
	void FormatFitComment(UEdGraphNode_Comment* Comment, TConstArrayView<UEdGraphNode*> Members, const FFormatCentres& Centres,
		OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		// The members are marked by graph index and listed as well, so that a box never walks the whole graph.
		TArray<bool> bMember;
		bMember.SetNumZeroed(Centres.Num());
		TArray<int32> MemberIndices;
		for (const UEdGraphNode* Node : Members)
		{
			const int32 Index = Centres.IndexOfNode(Node);
			if (Index != INDEX_NONE && !bMember[Index])
			{
				bMember[Index] = true;
				MemberIndices.Add(Index);
			}
		}
		if (MemberIndices.IsEmpty())
		{
			int64 MinX, MinY, MaxX, MaxY;
			OrlixAILayoutInternal::CommentBoxBounds(Comment, MinX, MinY, MaxX, MaxY);
			if (!Centres.TakeIn(MinX, MinY, MaxX, MaxY, bMember, MemberIndices))
			{
				return;
			}
		}
		OrlixAILayoutInternal::FBlockBounds Bounds;
		for (int32 Counted = 0; Counted < MemberIndices.Num();)
		{
			// The bounds only grow: each round adds the members taken in by the last one.
			for (; Counted < MemberIndices.Num(); ++Counted)
			{
				const UEdGraphNode* Node = Centres.NodeAt(MemberIndices[Counted]);
				const FNodeSize& Size = Sizes.Get(Node);
				Bounds.Add(Node->NodePosX, Node->NodePosY, Size.Width, Size.Height);
			}
			Centres.TakeIn(Bounds.MinX - FormatRefitMarginSide, Bounds.MinY - FormatRefitMarginTop, Bounds.MaxX + FormatRefitMarginSide,
				Bounds.MaxY + FormatRefitMarginBottom, bMember, MemberIndices);
		}
		Comment->Modify();
		OrlixAILayoutInternal::SetNodePosition(Comment, Bounds.MinX - FormatRefitMarginSide, Bounds.MinY - FormatRefitMarginTop);
		Comment->NodeWidth = OrlixAILayoutInternal::ClampToInt32(Bounds.MaxX - Bounds.MinX + 2 * FormatRefitMarginSide);
		Comment->NodeHeight = OrlixAILayoutInternal::ClampToInt32(Bounds.MaxY - Bounds.MinY + FormatRefitMarginTop + FormatRefitMarginBottom);
		Comment->ClearNodesUnderComment();
		MemberIndices.Sort();
		for (const int32 Index : MemberIndices)
		{
			Comment->AddNodeUnderComment(Centres.NodeAt(Index));
		}
	}

	/**
	 * Fits every box around the nodes it held, then with bGroup frames the event chains and fits the new boxes the
	 * same way. Pre: every node where formatting leaves it.
	 */
	void FormatFitCommentsAndGroups(UEdGraph& Graph, const TArray<FFormatCommentMembers>& Boxes, TConstArrayView<UEdGraphNode*> SortedExpanded,
		const TSet<UEdGraphNode*>& Expanded, bool bGroup, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		if (Boxes.IsEmpty() && !bGroup)
		{
			return;
		}
		const FFormatCentres Centres(Graph, Sizes);
		for (const FFormatCommentMembers& Box : Boxes)
		{
			FormatFitComment(Box.Comment, Box.Members, Centres, Sizes);
		}
		if (!bGroup)
		{
			return;
		}
		// The new boxes are fitted as the refitted ones are, so that the next formatting leaves them as they are.
		const int32 NodesBefore = Graph.Nodes.Num();
		if (!Expanded.IsEmpty())
		{
			OrlixAILayoutInternal::GroupEventSubtrees(Graph, SortedExpanded, Expanded, Sizes);
		}
		for (int32 Index = NodesBefore; Index < Graph.Nodes.Num(); ++Index)
		{
			if (OrlixAILayoutInternal::IsCommentBox(Graph.Nodes[Index]))
			{
				UEdGraphNode_Comment* Group = static_cast<UEdGraphNode_Comment*>(Graph.Nodes[Index].Get());
				TArray<UEdGraphNode*> Subtree;
				for (UObject* Member : Group->GetNodesUnderComment())
				{
					Subtree.Add(Cast<UEdGraphNode>(Member));
				}
				FormatFitComment(Group, Subtree, Centres, Sizes);
			}
		}
	}

	/** What the components of one formatting share while each is laid out in turn. */
	struct FFormatRun
	{
		OrlixAILayoutInternal::FNodeSizeCache& Sizes;
		/** The place of every node of the formatted set in graph order. */
		TMap<const UEdGraphNode*, int32> SetRank;
		/** When knots are to be threaded: the wires of each node by its place, and the chains planned. */
		bool bReroute = false;
		TArray<int32> WireCountByRank;
		TArray<OrlixAILayoutInternal::FPlannedReroute> Planned;
	};

	/** One component laid out in a frame of its own, before it moves to its place. */
	struct FLaidOutComponent
	{
		/** The nodes the layout placed, and their top-left corners. */
		TArray<UEdGraphNode*> Nodes;
		TArray<OrlixAILayoutInternal::FLayoutPoint> Places;
		/** The knots it saw through, and theirs. */
		TArray<UEdGraphNode*> Knots;
		TArray<OrlixAILayoutInternal::FLayoutPoint> KnotPlaces;
		/** The chains the reroute step will make, with the knots' places. */
		TArray<OrlixAILayoutInternal::FPlannedReroute> Planned;
		/** The box of its nodes, knots and planned knots. */
		OrlixAILayoutInternal::FBlockBounds Bounds;
		/** The top-left corner of its nodes, in its frame and where they stood before. */
		OrlixAILayoutInternal::FLayoutPoint NodeCorner;
		OrlixAILayoutInternal::FLayoutPoint OldCorner;
	};

	/**
	 * Lays out one component (its nodes in graph order) without moving it. Knots are seen through: the nodes go where
	 * they would without them, and the knots follow on their wires; so do the knots the reroute step will make,
	 * planned here so that the component's box keeps their room.
	 */
	FLaidOutComponent LayOutComponent(const TArray<UEdGraphNode*>& Component, FFormatRun& Run)
	{
		FLaidOutComponent Result;
		TArray<UEdGraphNode*> Linked;
		for (UEdGraphNode* Node : Component)
		{
			(OrlixAILayoutInternal::IsKnot(Node) ? Result.Knots : Linked).Add(Node);
		}
		// Knots linked to nothing else are laid out as nodes.
		const bool bKnotsAlone = Linked.IsEmpty();
		if (bKnotsAlone)
		{
			Swap(Linked, Result.Knots);
		}
		Result.OldCorner = {MAX_int64, MAX_int64};
		for (const UEdGraphNode* Node : Linked)
		{
			Result.OldCorner.X = FMath::Min<int64>(Result.OldCorner.X, Node->NodePosX);
			Result.OldCorner.Y = FMath::Min<int64>(Result.OldCorner.Y, Node->NodePosY);
		}
		OrlixAILayoutInternal::FIndexedLayout Layout = OrlixAILayoutInternal::BuildIndexedLayout(MoveTemp(Linked), Run.Sizes, Result.Knots);
		OrlixAILayoutInternal::AssignLayers(Layout);
		OrlixAILayoutInternal::OrderWithinLayers(Layout);
		const bool bPlanReroutes = Run.bReroute && !bKnotsAlone;
		OrlixAILayoutInternal::FSolvedLayout Solved;
		OrlixAILayoutInternal::SolveLayout(Layout, bPlanReroutes || !Result.Knots.IsEmpty(), Solved);
		Result.KnotPlaces = OrlixAILayoutInternal::PlaceSeenThroughKnots(Layout, Solved, Result.Knots);
		if (bPlanReroutes)
		{
			TArray<int32> Ranks;
			Ranks.Reserve(Layout.Nodes.Num());
			for (const UEdGraphNode* Node : Layout.Nodes)
			{
				Ranks.Add(Run.SetRank[Node]);
			}
			for (const OrlixAILayoutInternal::FIndexedLayout::FWire& Wire : Layout.Wires)
			{
				++Run.WireCountByRank[Ranks[Wire.From]];
			}
			OrlixAILayoutInternal::PlanReroutes(Layout, Solved, Ranks, [](int32) { return OrlixAILayoutInternal::FLayoutPoint(); }, Result.Planned);
		}

		Result.NodeCorner = {MAX_int64, MAX_int64};
		for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
		{
			const OrlixAILayoutInternal::FLayoutPoint& Place = Solved.Places[Index];
			Result.NodeCorner.X = FMath::Min(Result.NodeCorner.X, Place.X);
			Result.NodeCorner.Y = FMath::Min(Result.NodeCorner.Y, Place.Y);
			Result.Bounds.Add(Place.X, Place.Y, Layout.Sizes[Index].Width, Layout.Sizes[Index].Height);
		}
		for (const OrlixAILayoutInternal::FLayoutPoint& Place : Result.KnotPlaces)
		{
			Result.Bounds.Add(Place.X, Place.Y, OrlixAILayoutInternal::KnotSize, OrlixAILayoutInternal::KnotSize);
		}
		for (const OrlixAILayoutInternal::FPlannedReroute& Reroute : Result.Planned)
		{
			for (const OrlixAILayoutInternal::FLayoutPoint& Place : Reroute.Knots)
			{
				Result.Bounds.Add(Place.X, Place.Y, OrlixAILayoutInternal::KnotSize, OrlixAILayoutInternal::KnotSize);
			}
		}
		Result.Nodes = MoveTemp(Layout.Nodes);
		Result.Places = MoveTemp(Solved.Places);
		return Result;
	}

	/** Writes a component's nodes and knots at their places moved by Move, and hands its planned chains on moved alike. */
	void PlaceComponent(FLaidOutComponent& Component, const OrlixAILayoutInternal::FLayoutPoint& Move, FFormatRun& Run)
	{
		for (int32 Index = 0; Index < Component.Nodes.Num(); ++Index)
		{
			OrlixAILayoutInternal::SetNodePosition(Component.Nodes[Index], Component.Places[Index].X + Move.X, Component.Places[Index].Y + Move.Y);
		}
		for (int32 Index = 0; Index < Component.Knots.Num(); ++Index)
		{
			OrlixAILayoutInternal::SetNodePosition(Component.Knots[Index], Component.KnotPlaces[Index].X + Move.X, Component.KnotPlaces[Index].Y + Move.Y);
		}
		for (OrlixAILayoutInternal::FPlannedReroute& Reroute : Component.Planned)
		{
			for (OrlixAILayoutInternal::FLayoutPoint& Place : Reroute.Knots)
			{
				Place.X += Move.X;
				Place.Y += Move.Y;
			}
			Run.Planned.Add(MoveTemp(Reroute));
		}
	}

	/** The graph's nodes outside the formatted set, comments aside, where they stand, in order of their top edges. */
	OrlixAILayoutInternal::FObstaclesByTop FormatObstaclesOutside(UEdGraph& Graph, const FFormatRun& Run)
	{
		TArray<UEdGraphNode*> AllNodes;
		Graph.GetNodesOfClass(AllNodes);
		OrlixAILayoutInternal::FObstaclesByTop Outside;
		for (UEdGraphNode* Node : AllNodes)
		{
			if (Node && !FOrlixAILayout::IsCommentNode(Node) && !Run.SetRank.Contains(Node))
			{
				const FNodeSize& Size = Run.Sizes.Get(Node);
				Outside.Add({Node->NodePosX, Node->NodePosY, Size.Width, Size.Height, INDEX_NONE});
			}
		}
		Outside.SortByTop();
		return Outside;
	}

	/**
	 * Lays out every component alone and packs them in rows in their order (PackInRows). The rows move as one block so
	 * that the top-left corner of all their nodes lands on the grid point nearest the one the set had, then down
	 * below any node outside the set that stands in their way; inside the block no component overlaps another. A
	 * second formatting finds the same corner and the same rows, and nothing to push.
	 */
	void FormatComponents(UEdGraph& Graph, TConstArrayView<TArray<UEdGraphNode*>> Components, FFormatRun& Run)
	{
		TArray<FLaidOutComponent> LaidOut;
		LaidOut.Reserve(Components.Num());
		TArray<OrlixAILayoutInternal::FBlockBounds> Boxes;
		Boxes.Reserve(Components.Num());
		for (const TArray<UEdGraphNode*>& Component : Components)
		{
			Boxes.Add(LaidOut.Add_GetRef(LayOutComponent(Component, Run)).Bounds);
		}
		const TArray<OrlixAILayoutInternal::FLayoutPoint> Moves = OrlixAILayoutInternal::PackInRows(Boxes);
		OrlixAILayoutInternal::FLayoutPoint OldCorner{MAX_int64, MAX_int64};
		OrlixAILayoutInternal::FLayoutPoint PackedCorner{MAX_int64, MAX_int64};
		for (int32 Index = 0; Index < LaidOut.Num(); ++Index)
		{
			OldCorner.X = FMath::Min(OldCorner.X, LaidOut[Index].OldCorner.X);
			OldCorner.Y = FMath::Min(OldCorner.Y, LaidOut[Index].OldCorner.Y);
			PackedCorner.X = FMath::Min(PackedCorner.X, LaidOut[Index].NodeCorner.X + Moves[Index].X);
			PackedCorner.Y = FMath::Min(PackedCorner.Y, LaidOut[Index].NodeCorner.Y + Moves[Index].Y);
		}
		const int64 ShiftX = OrlixAILayoutInternal::SnapToGrid64(OldCorner.X - PackedCorner.X);
		int64 ShiftY = OrlixAILayoutInternal::SnapToGrid64(OldCorner.Y - PackedCorner.Y);
		OrlixAILayoutInternal::FBlockBounds Block;
		for (int32 Index = 0; Index < LaidOut.Num(); ++Index)
		{
			const OrlixAILayoutInternal::FBlockBounds& Box = Boxes[Index];
			Block.Add(Box.MinX + Moves[Index].X + ShiftX, Box.MinY + Moves[Index].Y + ShiftY, Box.MaxX - Box.MinX, Box.MaxY - Box.MinY);
		}
		// The block is 0; every obstacle lies outside the set.
		ShiftY += OrlixAILayoutInternal::OverlapPush(Block, FormatObstaclesOutside(Graph, Run), 0);
		for (int32 Index = 0; Index < LaidOut.Num(); ++Index)
		{
			PlaceComponent(LaidOut[Index], {Moves[Index].X + ShiftX, Moves[Index].Y + ShiftY}, Run);
		}
	}
}

namespace OrlixAILayoutInternal
{
	void FBlockBounds::Add(int64 X, int64 Y, int64 Width, int64 Height)
	{
		MinX = FMath::Min(MinX, X);
		MinY = FMath::Min(MinY, Y);
		MaxX = FMath::Max(MaxX, X + Width);
		MaxY = FMath::Max(MaxY, Y + Height);
	}

	void FObstaclesByTop::Add(const FOverlapObstacle& Obstacle)
	{
		Obstacles.Add(Obstacle);
		TallestHeight = FMath::Max(TallestHeight, Obstacle.Height);
	}

	void FObstaclesByTop::SortByTop()
	{
		Obstacles.Sort([](const FOverlapObstacle& A, const FOverlapObstacle& B) { return A.Y < B.Y; });
	}

	int64 OverlapPush(const FBlockBounds& Block, const FObstaclesByTop& Obstacles, int32 BlockIndex)
	{
		if (Block.IsEmpty())
		{
			return 0;
		}
		int64 MinY = Block.MinY;
		int64 MaxY = Block.MaxY;
		// Only the block moves, and only down. Each push clears every obstacle the block overlaps where it stands and
		// is at least BlockGap, so an obstacle whose top the block's bottom has passed counts once: the lowest bottom of
		// those beside the block's columns either lies below the block's top (another push) or the block is clear.
		// An obstacle above the block's first top less the tallest height cannot reach it, and none below its bottom
		// is read until a push brings it there.
		const TArray<FOverlapObstacle>& ByTop = Obstacles.Obstacles;
		int32 Next = 0;
		for (int32 Count = ByTop.Num(); Count > 0;)
		{
			const int32 Half = Count / 2;
			if (ByTop[Next + Half].Y + Obstacles.TallestHeight <= MinY)
			{
				Next += Half + 1;
				Count -= Half + 1;
			}
			else
			{
				Count = Half;
			}
		}
		int64 TotalPush = 0;
		int64 LowestBottom = MIN_int64;
		for (;;)
		{
			for (; Next < ByTop.Num() && ByTop[Next].Y < MaxY; ++Next)
			{
				const FOverlapObstacle& Obstacle = ByTop[Next];
				if (Obstacle.Block != BlockIndex && Block.MinX < Obstacle.X + Obstacle.Width && Obstacle.X < Block.MaxX)
				{
					LowestBottom = FMath::Max(LowestBottom, Obstacle.Y + Obstacle.Height);
				}
			}
			if (LowestBottom <= MinY)
			{
				return TotalPush;
			}
			const int64 Distance = RoundUpToGrid(LowestBottom - MinY + BlockGap);
			MinY += Distance;
			MaxY += Distance;
			TotalPush += Distance;
		}
	}

	TArray<TArray<UEdGraphNode*>> SplitIntoComponents(TConstArrayView<UEdGraphNode*> SortedSet)
	{
		TMap<const UEdGraphNode*, int32> RankOf;
		RankOf.Reserve(SortedSet.Num());
		for (int32 Rank = 0; Rank < SortedSet.Num(); ++Rank)
		{
			RankOf.Add(SortedSet[Rank], Rank);
		}
		TArray<TArray<UEdGraphNode*>> Components;
		TArray<bool> bVisited;
		bVisited.SetNumZeroed(SortedSet.Num());
		for (int32 Rank = 0; Rank < SortedSet.Num(); ++Rank)
		{
			if (bVisited[Rank])
			{
				continue;
			}
			// Nodes outside the set (in another graph) still join what they link, as ExpandToSubgraph walks them.
			TArray<int32> MemberRanks;
			for (UEdGraphNode* Member : FOrlixAILayout::ExpandToSubgraph({SortedSet[Rank]}))
			{
				if (const int32* MemberRank = RankOf.Find(Member))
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
				Component.Add(SortedSet[MemberRank]);
			}
		}
		return Components;
	}
}

TSet<UEdGraphNode*> FOrlixAILayout::ExpandToSubgraph(const TSet<UEdGraphNode*>& Seeds)
{
	TSet<UEdGraphNode*> Result;
	TArray<UEdGraphNode*> Queue;
	Result.Reserve(Seeds.Num());
	Queue.Reserve(Seeds.Num());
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
	OrlixAILayoutInternal::FObstaclesByTop Obstacles;
	for (UEdGraphNode* Other : Others)
	{
		if (Other && !IsCommentNode(Other))
		{
			const FNodeSize Size = EstimateNodeSize(Other);
			Obstacles.Add({Other->NodePosX, Other->NodePosY, Size.Width, Size.Height, Graph.Size.Contains(Other) ? 0 : INDEX_NONE});
		}
	}
	Obstacles.SortByTop();
	OrlixAILayoutInternal::FBlockBounds Bounds;
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		const FNodeSize* Found = Graph.Size.Find(Node);
		const FNodeSize Size = Found ? *Found : EstimateNodeSize(nullptr);
		Bounds.Add(Node->NodePosX, Node->NodePosY, Size.Width, Size.Height);
	}
	const int64 Push = OrlixAILayoutInternal::OverlapPush(Bounds, Obstacles, 0);
	if (Push > 0)
	{
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			OrlixAILayoutInternal::SetNodePosition(Node, Node->NodePosX, int64(Node->NodePosY) + Push);
		}
	}
}

void FOrlixAILayout::FormatNodes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes, bool bReroute, bool bGroup)
{
	if (!Graph)
	{
		return;
	}
	TSet<UEdGraphNode*> Dirty;
	Dirty.Reserve(Nodes.IsEmpty() ? Graph->Nodes.Num() : Nodes.Num());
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

	// A pin linked into another graph (a broken file) must not let the layout move that graph's nodes.
	TSet<UEdGraphNode*> Expanded;
	const TSet<UEdGraphNode*> Reached = ExpandToSubgraph(Dirty);
	Expanded.Reserve(Reached.Num());
	for (UEdGraphNode* Node : Reached)
	{
		if (Node->GetGraph() == Graph)
		{
			Expanded.Add(Node);
		}
	}
	const int32 ExpandedCount = Expanded.Num();
	// Knots of an earlier run go first: the layout sees through knots, and the chains are made again afterwards.
	const bool bRerouting = bReroute && OrlixAILayoutInternal::CanRerouteGraph(*Graph);
	if (bRerouting)
	{
		for (UEdGraphNode* Dissolved : OrlixAILayoutInternal::DissolveKnots(*Graph, Expanded))
		{
			Expanded.Remove(Dissolved);
		}
	}
	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	Sizes.Reserve(Graph->Nodes.Num());
	const TArray<FFormatCommentMembers> Boxes = FormatCollectCommentMembers(*Graph, Sizes);

	// Components in the graph order of their first nodes, each held in graph order.
	FFormatRun Run{Sizes};
	const TArray<UEdGraphNode*> SortedExpanded = SortNodesByGraphOrder(Expanded);
	const TArray<TArray<UEdGraphNode*>> Components = OrlixAILayoutInternal::SplitIntoComponents(SortedExpanded);

	Run.bReroute = bRerouting;
	Run.SetRank.Reserve(SortedExpanded.Num());
	for (int32 Rank = 0; Rank < SortedExpanded.Num(); ++Rank)
	{
		Run.SetRank.Add(SortedExpanded[Rank], Rank);
	}
	if (bRerouting)
	{
		Run.WireCountByRank.SetNumZeroed(SortedExpanded.Num());
	}
	FormatComponents(*Graph, Components, Run);
	if (bRerouting)
	{
		OrlixAILayoutInternal::MakePlannedReroutes(*Graph, MoveTemp(Run.Planned), Run.WireCountByRank);
	}

	FormatFitCommentsAndGroups(*Graph, Boxes, SortedExpanded, Expanded, bGroup, Sizes);
	UE_LOG(LogOrlixAILayout, Log, TEXT("Format applied to %d nodes across %d component(s)"), ExpandedCount, Components.Num());
}
