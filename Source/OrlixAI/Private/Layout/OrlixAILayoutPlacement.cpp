// Placement of new nodes: islands of new nodes put beside the existing nodes they are wired to, nothing else moved.

#include "OrlixAILayout.h"
#include "Layout/OrlixAILayoutInternal.h"
#include "OrlixAILog.h"

#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "Misc/Optional.h"

namespace
{
	constexpr int64 PlaceAnchorGap = 100;
	constexpr int64 PlaceParkGap = 200;
	constexpr int64 PlaceClearance = 16;
	constexpr int64 PlaceColumnStep = 300;
	constexpr int32 PlaceColumnCount = 4;
	constexpr int64 PlaceRowStep = 96;
	constexpr int32 PlaceRowCount = 21;
	constexpr int64 PlaceFallbackGap = 200;
	constexpr int64 PlaceCommentMargin = 40;
	constexpr int32 PlaceNoPriority = MAX_int32;

	/** A rectangle in 64 bits: sums of positions near the int32 limits stay exact. */
	struct FPlaceBox
	{
		int64 MinX = 0;
		int64 MinY = 0;
		int64 MaxX = 0;
		int64 MaxY = 0;
	};

	struct FPlaceAnchor
	{
		UEdGraphNode* Existing = nullptr;
		UEdGraphNode* IslandNode = nullptr;
		bool bIslandPinIsInput = false;
	};

	FPlaceBox PlaceNodeBox(const UEdGraphNode* Node, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		const FNodeSize& Size = Sizes.Get(Node);
		return {Node->NodePosX, Node->NodePosY, int64(Node->NodePosX) + Size.Width, int64(Node->NodePosY) + Size.Height};
	}

	FPlaceBox PlaceCommentBox(const UEdGraphNode* Comment)
	{
		FPlaceBox Box;
		OrlixAILayoutInternal::CommentBoxBounds(Comment, Box.MinX, Box.MinY, Box.MaxX, Box.MaxY);
		return Box;
	}

	bool PlaceBoxesOverlap(const FPlaceBox& A, const FPlaceBox& B)
	{
		return A.MinX < B.MaxX && A.MinY < B.MaxY && A.MaxX > B.MinX && A.MaxY > B.MinY;
	}

	/**
	 * The existing nodes, each as far as its estimated size can reach (as wide as its title could make it), sorted by
	 * their left edges: every island asks which of them come near its candidate spots, and a graph of tens of
	 * thousands of nodes takes thousands of new islands at once. Existing nodes never move while new ones are placed.
	 */
	class FPlaceExistingReach
	{
	public:
		explicit FPlaceExistingReach(const TArray<UEdGraphNode*>& Nodes)
		{
			Entries.Reserve(Nodes.Num());
			for (UEdGraphNode* Node : Nodes)
			{
				int32 Width = 0;
				const int64 MaxWidth = OrlixAILayoutInternal::EstimateNodeWidthBeforeTitle(Node, Width) ? OrlixAILayoutInternal::MaxTitledNodeWidth : Width;
				const int64 X = Node->NodePosX;
				const int64 Y = Node->NodePosY;
				const FEntry& Entry = Entries.Add_GetRef({{X, Y, X + MaxWidth, Y + OrlixAILayoutInternal::EstimateNodeHeight(Node)}, Node});
				WidestReach = FMath::Max(WidestReach, MaxWidth);
				Bottom = FMath::Max(Bottom, Entry.Reach.MaxY);
			}
			Entries.Sort([](const FEntry& A, const FEntry& B) { return A.Reach.MinX < B.Reach.MinX; });
		}

		/** Calls Visit with each node whose reach overlaps the region. */
		template <typename FVisit>
		void ForEachReaching(const FPlaceBox& Region, FVisit&& Visit) const
		{
			// A node reaching the region starts less than the widest reach left of it.
			const int64 FirstLeft = Region.MinX - WidestReach;
			int32 First = 0;
			for (int32 Count = Entries.Num(); Count > 0;)
			{
				const int32 Half = Count / 2;
				if (Entries[First + Half].Reach.MinX <= FirstLeft)
				{
					First += Half + 1;
					Count -= Half + 1;
				}
				else
				{
					Count = Half;
				}
			}
			for (int32 Index = First; Index < Entries.Num() && Entries[Index].Reach.MinX < Region.MaxX; ++Index)
			{
				if (PlaceBoxesOverlap(Entries[Index].Reach, Region))
				{
					Visit(Entries[Index].Node);
				}
			}
		}

		/** The lowest bottom edge of any existing node by its estimated height, or MIN_int64 without nodes. */
		int64 GetBottom() const { return Bottom; }

	private:
		struct FEntry
		{
			FPlaceBox Reach;
			UEdGraphNode* Node = nullptr;
		};

		TArray<FEntry> Entries;
		int64 WidestReach = 0;
		int64 Bottom = MIN_int64;
	};

	/** The Y offset of a candidate row: 0, then 96 further down and up by turns. */
	int64 PlaceRowOffset(int32 Row)
	{
		return Row == 0 ? 0 : (Row % 2 == 1 ? PlaceRowStep * ((Row + 1) / 2) : -PlaceRowStep * (Row / 2));
	}

	/** Where every candidate spot of the island together reaches, clearance included: nothing outside blocks one. */
	FPlaceBox PlaceCandidateReach(const FPlaceBox& IslandBox, int64 DX, int64 DY)
	{
		FPlaceBox Reach = {MAX_int64, MAX_int64, MIN_int64, MIN_int64};
		for (int32 Column = 0; Column < PlaceColumnCount; ++Column)
		{
			for (int32 Row = 0; Row < PlaceRowCount; ++Row)
			{
				const int64 CandidateX = DX + PlaceColumnStep * Column;
				const int64 CandidateY = DY + PlaceRowOffset(Row);
				Reach.MinX = FMath::Min(Reach.MinX, IslandBox.MinX + CandidateX - PlaceClearance);
				Reach.MinY = FMath::Min(Reach.MinY, IslandBox.MinY + CandidateY - PlaceClearance);
				Reach.MaxX = FMath::Max(Reach.MaxX, IslandBox.MaxX + CandidateX + PlaceClearance);
				Reach.MaxY = FMath::Max(Reach.MaxY, IslandBox.MaxY + CandidateY + PlaceClearance);
			}
		}
		return Reach;
	}

	/** Whether the box keeps 16 units clear of every obstacle. */
	bool PlaceBoxIsFree(const FPlaceBox& Box, const TArray<FPlaceBox>& Obstacles)
	{
		for (const FPlaceBox& Obstacle : Obstacles)
		{
			const bool bClear = Obstacle.MaxX <= Box.MinX - PlaceClearance || Box.MaxX + PlaceClearance <= Obstacle.MinX
				|| Obstacle.MaxY <= Box.MinY - PlaceClearance || Box.MaxY + PlaceClearance <= Obstacle.MinY;
			if (!bClear)
			{
				return false;
			}
		}
		return true;
	}

	FPlaceBox PlaceIslandBox(const TArray<UEdGraphNode*>& Island, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		FPlaceBox Box = {MAX_int64, MAX_int64, MIN_int64, MIN_int64};
		for (const UEdGraphNode* Node : Island)
		{
			const FPlaceBox NodeBox = PlaceNodeBox(Node, Sizes);
			Box.MinX = FMath::Min(Box.MinX, NodeBox.MinX);
			Box.MinY = FMath::Min(Box.MinY, NodeBox.MinY);
			Box.MaxX = FMath::Max(Box.MaxX, NodeBox.MaxX);
			Box.MaxY = FMath::Max(Box.MaxY, NodeBox.MaxY);
		}
		return Box;
	}

	bool PlaceIslandOverlapsItself(const TArray<UEdGraphNode*>& Island, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		for (int32 First = 0; First < Island.Num(); ++First)
		{
			const FPlaceBox A = PlaceNodeBox(Island[First], Sizes);
			for (int32 Second = First + 1; Second < Island.Num(); ++Second)
			{
				if (PlaceBoxesOverlap(A, PlaceNodeBox(Island[Second], Sizes)))
				{
					return true;
				}
			}
		}
		return false;
	}

	/** Execution links first, then pose, then data; on each kind the island's input before its output. */
	int32 PlaceLinkPriority(const UEdGraphPin* IslandPin)
	{
		const int32 Kind = IslandPin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec ? 0 : UAnimationGraphSchema::IsPosePin(IslandPin->PinType) ? 2 : 4;
		return Kind + (IslandPin->Direction == EGPD_Input ? 0 : 1);
	}

	FPlaceAnchor PlaceFindAnchor(const TArray<UEdGraphNode*>& Island, const TSet<UEdGraphNode*>& NewNodes, const TMap<const UEdGraphNode*, int32>& GraphPlace)
	{
		FPlaceAnchor Best;
		int32 BestPriority = PlaceNoPriority;
		int32 BestPlace = MAX_int32;
		for (UEdGraphNode* Node : Island)
		{
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				if (!Pin)
				{
					continue;
				}
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					UEdGraphNode* Existing = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
					if (!Existing || NewNodes.Contains(Existing) || FOrlixAILayout::IsCommentNode(Existing))
					{
						continue;
					}
					const int32 Priority = PlaceLinkPriority(Pin);
					if (Priority > BestPriority)
					{
						continue;
					}
					// Of equally good links, the one to the existing node first in graph order; on one node, the first found.
					const int32* Found = GraphPlace.Find(Existing);
					const int32 Place = Found ? *Found : MAX_int32;
					if (Priority < BestPriority || Place < BestPlace)
					{
						BestPriority = Priority;
						BestPlace = Place;
						Best = {Existing, Node, Pin->Direction == EGPD_Input};
					}
				}
			}
		}
		return Best;
	}

	/**
	 * The new nodes linked among themselves, each island in graph order, in the graph order of their first members;
	 * filled with an explicit stack.
	 */
	TArray<TArray<UEdGraphNode*>> PlaceCollectIslands(const TArray<UEdGraphNode*>& SortedNewNodes, const TSet<UEdGraphNode*>& NewNodeSet)
	{
		TMap<const UEdGraphNode*, int32> RankOf;
		RankOf.Reserve(SortedNewNodes.Num());
		for (int32 Rank = 0; Rank < SortedNewNodes.Num(); ++Rank)
		{
			RankOf.Add(SortedNewNodes[Rank], Rank);
		}
		TArray<TArray<UEdGraphNode*>> Islands;
		TSet<UEdGraphNode*> Assigned;
		for (UEdGraphNode* Start : SortedNewNodes)
		{
			if (Assigned.Contains(Start))
			{
				continue;
			}
			TArray<UEdGraphNode*>& Island = Islands.AddDefaulted_GetRef();
			TArray<UEdGraphNode*> Stack = {Start};
			Assigned.Add(Start);
			while (!Stack.IsEmpty())
			{
				UEdGraphNode* Node = Stack.Pop();
				Island.Add(Node);
				for (const UEdGraphPin* Pin : Node->Pins)
				{
					if (!Pin)
					{
						continue;
					}
					for (const UEdGraphPin* Linked : Pin->LinkedTo)
					{
						UEdGraphNode* Next = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
						if (Next && NewNodeSet.Contains(Next) && !Assigned.Contains(Next))
						{
							Assigned.Add(Next);
							Stack.Add(Next);
						}
					}
				}
			}
			Island.Sort([&RankOf](const UEdGraphNode& A, const UEdGraphNode& B) { return RankOf[&A] < RankOf[&B]; });
		}
		return Islands;
	}

	/** How far right and how high up a set of boxes reaches; empty until a box is added. */
	struct FPlaceExtent
	{
		int64 Right = MIN_int64;
		int64 Top = MAX_int64;
		bool bEmpty = true;

		void Add(int64 BoxRight, int64 BoxTop)
		{
			Right = FMath::Max(Right, BoxRight);
			Top = FMath::Min(Top, BoxTop);
			bEmpty = false;
		}
	};

	/** The right edge and top of the existing nodes, each node as wide as its title makes it. */
	FPlaceExtent PlaceExistingExtent(const TArray<UEdGraphNode*>& ExistingNodes, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		FPlaceExtent Extent;
		TArray<UEdGraphNode*> Titled;
		for (UEdGraphNode* Node : ExistingNodes)
		{
			int32 Width = 0;
			if (OrlixAILayoutInternal::EstimateNodeWidthBeforeTitle(Node, Width))
			{
				Titled.Add(Node);
			}
			Extent.Add(int64(Node->NodePosX) + Width, Node->NodePosY);
		}
		// A title only widens a node: only the nodes it could then take past the right edge need theirs.
		for (const UEdGraphNode* Node : Titled)
		{
			const int64 X = Node->NodePosX;
			if (X + OrlixAILayoutInternal::MaxTitledNodeWidth > Extent.Right)
			{
				Extent.Right = FMath::Max(Extent.Right, X + Sizes.Get(Node).Width);
			}
		}
		return Extent;
	}

	/** The (dx, dy) that puts the island beside its anchor, or right of everything in place (Extent) without one; snapped. */
	void PlaceBaseOffset(const FPlaceAnchor& Anchor, const TArray<UEdGraphNode*>& Island, const FPlaceExtent& Extent, OrlixAILayoutInternal::FNodeSizeCache& Sizes,
		int64& OutDX, int64& OutDY)
	{
		OutDX = 0;
		OutDY = 0;
		if (Anchor.Existing)
		{
			const int64 AnchorX = Anchor.Existing->NodePosX;
			const int64 IslandX = Anchor.IslandNode->NodePosX;
			OutDX = Anchor.bIslandPinIsInput ? AnchorX + Sizes.Get(Anchor.Existing).Width + PlaceAnchorGap - IslandX
											 : AnchorX - Sizes.Get(Anchor.IslandNode).Width - PlaceAnchorGap - IslandX;
			OutDY = int64(Anchor.Existing->NodePosY) - Anchor.IslandNode->NodePosY;
		}
		else if (!Extent.bEmpty)
		{
			const FPlaceBox IslandBox = PlaceIslandBox(Island, Sizes);
			OutDX = Extent.Right - IslandBox.MinX + PlaceParkGap;
			OutDY = Extent.Top - IslandBox.MinY;
		}
		OutDX = OrlixAILayoutInternal::SnapToGrid64(OutDX);
		OutDY = OrlixAILayoutInternal::SnapToGrid64(OutDY);
	}

	/** Grows the anchor's comment around the island's box with a margin and lists the island among its members. */
	void PlaceGrowAnchorComment(UEdGraphNode_Comment* Comment, const FPlaceBox& IslandBox, const TArray<UEdGraphNode*>& Island)
	{
		Comment->Modify();
		const FPlaceBox Old = PlaceCommentBox(Comment);
		const int64 Left = FMath::Min(Old.MinX, IslandBox.MinX - PlaceCommentMargin);
		const int64 Top = FMath::Min(Old.MinY, IslandBox.MinY - PlaceCommentMargin);
		const int64 Right = FMath::Max(Old.MaxX, IslandBox.MaxX + PlaceCommentMargin);
		const int64 Bottom = FMath::Max(Old.MaxY, IslandBox.MaxY + PlaceCommentMargin);
		OrlixAILayoutInternal::SetNodePosition(Comment, Left, Top);
		Comment->NodeWidth = OrlixAILayoutInternal::ClampToInt32(Right - Left);
		Comment->NodeHeight = OrlixAILayoutInternal::ClampToInt32(Bottom - Top);
		for (UEdGraphNode* Node : Island)
		{
			Comment->AddNodeUnderComment(Node);
		}
	}
}

void FOrlixAILayout::PlaceNewNodes(UEdGraph* Graph, const TSet<UEdGraphNode*>& NewNodes, TSet<UEdGraphNode*>* OutUnanchored, bool bPullToConsumer)
{
	if (!Graph || NewNodes.IsEmpty())
	{
		return;
	}
	// Walked in graph order throughout: the set's own order is however the caller filled it.
	TArray<UEdGraphNode_Comment*> NewComments;
	TArray<UEdGraphNode*> SortedNewNodes;
	TSet<UEdGraphNode*> NewNodeSet;
	for (UEdGraphNode* Node : SortNodesByGraphOrder(NewNodes))
	{
		if (OrlixAILayoutInternal::IsCommentBox(Node))
		{
			NewComments.Add(static_cast<UEdGraphNode_Comment*>(Node));
		}
		else
		{
			SortedNewNodes.Add(Node);
			NewNodeSet.Add(Node);
		}
	}
	if (NewNodeSet.IsEmpty())
	{
		return;
	}
	TArray<UEdGraphNode*> ExistingNodes;
	TArray<UEdGraphNode_Comment*> ExistingComments;
	TMap<const UEdGraphNode*, int32> GraphPlace;
	GraphPlace.Reserve(Graph->Nodes.Num());
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (!Node || NewNodes.Contains(Node))
		{
			continue;
		}
		GraphPlace.Add(Node, GraphPlace.Num());
		if (OrlixAILayoutInternal::IsCommentBox(Node))
		{
			ExistingComments.Add(static_cast<UEdGraphNode_Comment*>(Node));
		}
		else
		{
			ExistingNodes.Add(Node);
		}
	}

	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	const TArray<TArray<UEdGraphNode*>> Islands = PlaceCollectIslands(SortedNewNodes, NewNodeSet);

	// Which new nodes each new comment framed, measured before anything moves.
	TArray<TArray<UEdGraphNode*>> CommentMembers;
	for (const UEdGraphNode_Comment* Comment : NewComments)
	{
		const FPlaceBox Box = PlaceCommentBox(Comment);
		TArray<UEdGraphNode*>& Members = CommentMembers.AddDefaulted_GetRef();
		for (UEdGraphNode* Node : SortedNewNodes)
		{
			const FNodeSize& Size = Sizes.Get(Node);
			const int64 CentreX = int64(Node->NodePosX) + Size.Width / 2;
			const int64 CentreY = int64(Node->NodePosY) + Size.Height / 2;
			if (CentreX >= Box.MinX && CentreX <= Box.MaxX && CentreY >= Box.MinY && CentreY <= Box.MaxY)
			{
				Members.Add(Node);
			}
		}
	}

	const FPlaceExistingReach ExistingReach(ExistingNodes);
	TOptional<FPlaceExtent> ExistingExtent;
	TArray<FPlaceBox> PlacedBoxes;
	FPlaceExtent PlacedExtent;
	int64 PlacedBottom = MIN_int64;
	TMap<UEdGraphNode*, TPair<int64, int64>> Offsets;
	for (const TArray<UEdGraphNode*>& Island : Islands)
	{
		if (bPullToConsumer || PlaceIslandOverlapsItself(Island, Sizes))
		{
			OrlixAILayoutInternal::FIndexedLayout Layout = OrlixAILayoutInternal::BuildIndexedLayout(Island, Sizes);
			OrlixAILayoutInternal::AssignLayers(Layout);
			OrlixAILayoutInternal::OrderWithinLayers(Layout);
			OrlixAILayoutInternal::AssignCoordinates(Layout);
		}
		const FPlaceAnchor Anchor = PlaceFindAnchor(Island, NewNodeSet, GraphPlace);
		if (!Anchor.Existing && OutUnanchored)
		{
			OutUnanchored->Append(Island);
		}
		FPlaceExtent InPlace;
		if (!Anchor.Existing)
		{
			if (!ExistingExtent.IsSet())
			{
				ExistingExtent = PlaceExistingExtent(ExistingNodes, Sizes);
			}
			InPlace = *ExistingExtent;
			if (!PlacedExtent.bEmpty)
			{
				InPlace.Add(PlacedExtent.Right, PlacedExtent.Top);
			}
		}
		int64 DX = 0, DY = 0;
		PlaceBaseOffset(Anchor, Island, InPlace, Sizes, DX, DY);

		// Nodes and placed islands that keep clear of every candidate spot, existing nodes however wide their titles
		// make them, matter only for the bottom edge when no spot is free; the others are obstacles, existing nodes
		// with their estimated size.
		const FPlaceBox IslandBox = PlaceIslandBox(Island, Sizes);
		const FPlaceBox Reach = PlaceCandidateReach(IslandBox, DX, DY);
		TArray<FPlaceBox> Obstacles;
		ExistingReach.ForEachReaching(Reach, [&Obstacles, &Sizes](const UEdGraphNode* Node) { Obstacles.Add(PlaceNodeBox(Node, Sizes)); });
		for (const FPlaceBox& Placed : PlacedBoxes)
		{
			if (PlaceBoxesOverlap(Placed, Reach))
			{
				Obstacles.Add(Placed);
			}
		}
		UEdGraphNode_Comment* AnchorComment = nullptr;
		for (UEdGraphNode_Comment* Comment : ExistingComments)
		{
			const FPlaceBox Box = PlaceCommentBox(Comment);
			if (Anchor.Existing)
			{
				const FNodeSize& AnchorSize = Sizes.Get(Anchor.Existing);
				const int64 CentreX = int64(Anchor.Existing->NodePosX) + AnchorSize.Width / 2;
				const int64 CentreY = int64(Anchor.Existing->NodePosY) + AnchorSize.Height / 2;
				if (CentreX >= Box.MinX && CentreX <= Box.MaxX && CentreY >= Box.MinY && CentreY <= Box.MaxY)
				{
					AnchorComment = AnchorComment ? AnchorComment : Comment;
					continue;
				}
			}
			Obstacles.Add(Box);
		}

		auto BoxAt = [&IslandBox](int64 OffsetX, int64 OffsetY)
		{
			return FPlaceBox{IslandBox.MinX + OffsetX, IslandBox.MinY + OffsetY, IslandBox.MaxX + OffsetX, IslandBox.MaxY + OffsetY};
		};
		bool bFound = Obstacles.IsEmpty();
		int64 ChosenX = DX, ChosenY = DY;
		for (int32 Column = 0; Column < PlaceColumnCount && !bFound; ++Column)
		{
			for (int32 Row = 0; Row < PlaceRowCount && !bFound; ++Row)
			{
				const int64 CandidateX = DX + PlaceColumnStep * Column;
				const int64 CandidateY = DY + PlaceRowOffset(Row);
				if (PlaceBoxIsFree(BoxAt(CandidateX, CandidateY), Obstacles))
				{
					ChosenX = CandidateX;
					ChosenY = CandidateY;
					bFound = true;
				}
			}
		}
		if (!bFound)
		{
			int64 Bottom = FMath::Max(ExistingReach.GetBottom(), PlacedBottom);
			for (const FPlaceBox& Obstacle : Obstacles)
			{
				Bottom = FMath::Max(Bottom, Obstacle.MaxY);
			}
			ChosenY = OrlixAILayoutInternal::SnapToGrid64(Bottom - IslandBox.MinY + PlaceFallbackGap);
		}

		for (UEdGraphNode* Node : Island)
		{
			OrlixAILayoutInternal::SetNodePosition(Node, int64(Node->NodePosX) + ChosenX, int64(Node->NodePosY) + ChosenY);
			Offsets.Add(Node, TPair<int64, int64>{ChosenX, ChosenY});
		}
		const FPlaceBox PlacedBox = PlaceIslandBox(Island, Sizes);
		PlacedBoxes.Add(PlacedBox);
		PlacedExtent.Add(PlacedBox.MaxX, PlacedBox.MinY);
		PlacedBottom = FMath::Max(PlacedBottom, PlacedBox.MaxY);
		if (AnchorComment)
		{
			PlaceGrowAnchorComment(AnchorComment, PlacedBox, Island);
		}
	}

	// New comments travel with the first node they framed.
	for (int32 Index = 0; Index < NewComments.Num(); ++Index)
	{
		const TArray<UEdGraphNode*>& Members = CommentMembers[Index];
		if (Members.IsEmpty())
		{
			continue;
		}
		UEdGraphNode_Comment* Comment = NewComments[Index];
		const TPair<int64, int64> Offset = Offsets.FindRef(Members[0]);
		OrlixAILayoutInternal::SetNodePosition(Comment, int64(Comment->NodePosX) + Offset.Key, int64(Comment->NodePosY) + Offset.Value);
		Comment->ClearNodesUnderComment();
		for (UEdGraphNode* Member : Members)
		{
			Comment->AddNodeUnderComment(Member);
		}
	}
	UE_LOG(LogOrlixAILayout, Log, TEXT("Placed %d new node(s) in %d cluster(s); existing nodes untouched"), NewNodeSet.Num(), Islands.Num());
}
