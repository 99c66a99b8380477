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
	/** The lists of what stands in a component's way: the nodes, then the boxes of the components placed. */
	constexpr int32 NodeObstacles = 0;
	constexpr int32 BoxObstacles = 1;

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
		/** Every node of the graph but comments where it stands (NodeObstacles), and the box of each component placed. */
		OrlixAILayoutInternal::FObstaclesByTop Obstacles[2];
		TMap<const UEdGraphNode*, int32> ObstacleOf;
		/** The place of every node of the formatted set in graph order. */
		TMap<const UEdGraphNode*, int32> SetRank;
		/** When knots are to be threaded: the wires of each node by its place, and the chains planned. */
		bool bReroute = false;
		TArray<int32> WireCountByRank;
		TArray<OrlixAILayoutInternal::FPlannedReroute> Planned;
	};

	/**
	 * Lays out one component (its nodes in graph order) and moves it as a block so that the top-left corner of its
	 * nodes lands on the grid point nearest their old one, then down below what stands in its way: nodes outside the
	 * formatted set, components not yet placed (their nodes where they stand) and components placed before (their
	 * whole box, so that no two components ever overlap and a second formatting finds nothing to push). Knots are
	 * seen through: the nodes go where they would without them, and the knots follow on their wires; so do the
	 * knots the reroute step will make, planned here so that the block keeps their room.
	 */
	void FormatComponent(const TArray<UEdGraphNode*>& Component, int32 Block, FFormatRun& Run)
	{
		TArray<UEdGraphNode*> Linked;
		TArray<UEdGraphNode*> Knots;
		for (UEdGraphNode* Node : Component)
		{
			(OrlixAILayoutInternal::IsKnot(Node) ? Knots : Linked).Add(Node);
		}
		// Knots linked to nothing else are laid out as nodes.
		const bool bKnotsAlone = Linked.IsEmpty();
		if (bKnotsAlone)
		{
			Swap(Linked, Knots);
		}
		int64 OldX = MAX_int64, OldY = MAX_int64;
		for (const UEdGraphNode* Node : Linked)
		{
			OldX = FMath::Min<int64>(OldX, Node->NodePosX);
			OldY = FMath::Min<int64>(OldY, Node->NodePosY);
		}
		OrlixAILayoutInternal::FIndexedLayout Layout = OrlixAILayoutInternal::BuildIndexedLayout(MoveTemp(Linked), Run.Sizes, Knots);
		OrlixAILayoutInternal::AssignLayers(Layout);
		OrlixAILayoutInternal::OrderWithinLayers(Layout);
		const bool bPlanReroutes = Run.bReroute && !bKnotsAlone;
		OrlixAILayoutInternal::FSolvedLayout Solved;
		OrlixAILayoutInternal::SolveLayout(Layout, bPlanReroutes || !Knots.IsEmpty(), Solved);
		const TArray<OrlixAILayoutInternal::FLayoutPoint> KnotPlaces = OrlixAILayoutInternal::PlaceSeenThroughKnots(Layout, Solved, Knots);
		TArray<OrlixAILayoutInternal::FPlannedReroute> Planned;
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
			OrlixAILayoutInternal::PlanReroutes(Layout, Solved, Ranks, [](int32) { return OrlixAILayoutInternal::FLayoutPoint(); }, Planned);
		}

		int64 NewX = MAX_int64, NewY = MAX_int64;
		OrlixAILayoutInternal::FBlockBounds Bounds;
		for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
		{
			const OrlixAILayoutInternal::FLayoutPoint& Place = Solved.Places[Index];
			NewX = FMath::Min(NewX, Place.X);
			NewY = FMath::Min(NewY, Place.Y);
			Bounds.Add(Place.X, Place.Y, Layout.Sizes[Index].Width, Layout.Sizes[Index].Height);
		}
		for (const OrlixAILayoutInternal::FLayoutPoint& Place : KnotPlaces)
		{
			Bounds.Add(Place.X, Place.Y, OrlixAILayoutInternal::KnotSize, OrlixAILayoutInternal::KnotSize);
		}
		for (const OrlixAILayoutInternal::FPlannedReroute& Reroute : Planned)
		{
			for (const OrlixAILayoutInternal::FLayoutPoint& Place : Reroute.Knots)
			{
				Bounds.Add(Place.X, Place.Y, OrlixAILayoutInternal::KnotSize, OrlixAILayoutInternal::KnotSize);
			}
		}
		const int64 DeltaX = OrlixAILayoutInternal::SnapToGrid64(OldX - NewX);
		int64 DeltaY = OrlixAILayoutInternal::SnapToGrid64(OldY - NewY);
		Bounds.MinX += DeltaX;
		Bounds.MaxX += DeltaX;
		Bounds.MinY += DeltaY;
		Bounds.MaxY += DeltaY;
		for (const UEdGraphNode* Node : Component)
		{
			if (const int32* Own = Run.ObstacleOf.Find(Node))
			{
				Run.Obstacles[NodeObstacles].Obstacles[*Own].Block = Block;
			}
		}
		const int64 Push = OrlixAILayoutInternal::OverlapPush(Bounds, TConstArrayView<OrlixAILayoutInternal::FObstaclesByTop>(Run.Obstacles, UE_ARRAY_COUNT(Run.Obstacles)), Block);
		DeltaY += Push;
		Bounds.MinY += Push;
		Bounds.MaxY += Push;

		for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
		{
			OrlixAILayoutInternal::SetNodePosition(Layout.Nodes[Index], Solved.Places[Index].X + DeltaX, Solved.Places[Index].Y + DeltaY);
		}
		for (int32 Index = 0; Index < Knots.Num(); ++Index)
		{
			OrlixAILayoutInternal::SetNodePosition(Knots[Index], KnotPlaces[Index].X + DeltaX, KnotPlaces[Index].Y + DeltaY);
		}
		for (OrlixAILayoutInternal::FPlannedReroute& Reroute : Planned)
		{
			for (OrlixAILayoutInternal::FLayoutPoint& Place : Reroute.Knots)
			{
				Place.X += DeltaX;
				Place.Y += DeltaY;
			}
			Run.Planned.Add(MoveTemp(Reroute));
		}
		// From now on the component stands in the way as its whole box.
		for (const UEdGraphNode* Node : Component)
		{
			if (const int32* Own = Run.ObstacleOf.Find(Node))
			{
				Run.Obstacles[NodeObstacles].Obstacles[*Own].bInTheWay = false;
			}
		}
		Run.Obstacles[BoxObstacles].Insert({Bounds.MinX, Bounds.MinY, Bounds.MaxX - Bounds.MinX, Bounds.MaxY - Bounds.MinY, Block});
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

	void FObstaclesByTop::Insert(const FOverlapObstacle& Obstacle)
	{
		int32 Index = Obstacles.Num();
		while (Index > 0 && Obstacles[Index - 1].Y > Obstacle.Y)
		{
			--Index;
		}
		Obstacles.Insert(Obstacle, Index);
		TallestHeight = FMath::Max(TallestHeight, Obstacle.Height);
	}

	void FObstaclesByTop::SortByTop()
	{
		Obstacles.Sort([](const FOverlapObstacle& A, const FOverlapObstacle& B) { return A.Y < B.Y; });
	}

	int64 OverlapPush(const FBlockBounds& Block, TConstArrayView<FObstaclesByTop> Lists, int32 BlockIndex)
	{
		if (Block.IsEmpty())
		{
			return 0;
		}
		int64 MinY = Block.MinY;
		int64 MaxY = Block.MaxY;
		// Only the block moves, and only down. Each push clears every obstacle the block overlaps where it stands and
		// is at least 80, so an obstacle whose top the block's bottom has passed counts once: the lowest bottom of
		// those beside the block's columns either lies below the block's top (another push) or the block is clear.
		// An obstacle above the block's first top less the tallest height cannot reach it, and none below its bottom
		// is read until a push brings it there.
		TArray<int32, TInlineAllocator<4>> Next;
		for (const FObstaclesByTop& List : Lists)
		{
			const TArray<FOverlapObstacle>& Obstacles = List.Obstacles;
			int32 First = 0;
			for (int32 Count = Obstacles.Num(); Count > 0;)
			{
				const int32 Half = Count / 2;
				if (Obstacles[First + Half].Y + List.TallestHeight <= MinY)
				{
					First += Half + 1;
					Count -= Half + 1;
				}
				else
				{
					Count = Half;
				}
			}
			Next.Add(First);
		}
		int64 TotalPush = 0;
		int64 LowestBottom = MIN_int64;
		for (;;)
		{
			for (int32 ListIndex = 0; ListIndex < Lists.Num(); ++ListIndex)
			{
				const TArray<FOverlapObstacle>& Obstacles = Lists[ListIndex].Obstacles;
				int32& Index = Next[ListIndex];
				for (; Index < Obstacles.Num() && Obstacles[Index].Y < MaxY; ++Index)
				{
					const FOverlapObstacle& Obstacle = Obstacles[Index];
					if (Obstacle.bInTheWay && Obstacle.Block != BlockIndex && Block.MinX < Obstacle.X + Obstacle.Width && Obstacle.X < Block.MaxX)
					{
						LowestBottom = FMath::Max(LowestBottom, Obstacle.Y + Obstacle.Height);
					}
				}
			}
			if (LowestBottom <= MinY)
			{
				return TotalPush;
			}
			const int64 Distance = RoundUpToGrid(LowestBottom - MinY + FormatOverlapGap);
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
	const int64 Push = OrlixAILayoutInternal::OverlapPush(Bounds, TConstArrayView<OrlixAILayoutInternal::FObstaclesByTop>(&Obstacles, 1), 0);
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
	TArray<UEdGraphNode*> AllNodes;
	Graph->GetNodesOfClass(AllNodes);
	// The nodes stand in the way in order of their top edges.
	struct FNodeByTop
	{
		int64 Y;
		UEdGraphNode* Node;
	};
	TArray<FNodeByTop> NodesByTop;
	NodesByTop.Reserve(AllNodes.Num());
	for (UEdGraphNode* Node : AllNodes)
	{
		if (Node && !IsCommentNode(Node))
		{
			NodesByTop.Add({Node->NodePosY, Node});
		}
	}
	NodesByTop.Sort([](const FNodeByTop& A, const FNodeByTop& B) { return A.Y < B.Y; });
	Run.Obstacles[NodeObstacles].Obstacles.Reserve(NodesByTop.Num());
	Run.ObstacleOf.Reserve(NodesByTop.Num());
	for (const FNodeByTop& Entry : NodesByTop)
	{
		const FNodeSize& Size = Sizes.Get(Entry.Node);
		Run.ObstacleOf.Add(Entry.Node, Run.Obstacles[NodeObstacles].Obstacles.Num());
		Run.Obstacles[NodeObstacles].Add({Entry.Node->NodePosX, Entry.Y, Size.Width, Size.Height, INDEX_NONE});
	}
	Run.Obstacles[BoxObstacles].Obstacles.Reserve(Components.Num());
	for (int32 Block = 0; Block < Components.Num(); ++Block)
	{
		FormatComponent(Components[Block], Block, Run);
	}
	if (bRerouting)
	{
		OrlixAILayoutInternal::MakePlannedReroutes(*Graph, MoveTemp(Run.Planned), Run.WireCountByRank);
	}

	FormatFitCommentsAndGroups(*Graph, Boxes, SortedExpanded, Expanded, bGroup, Sizes);
	UE_LOG(LogOrlixAILayout, Log, TEXT("Format applied to %d nodes across %d component(s)"), ExpandedCount, Components.Num());
}
