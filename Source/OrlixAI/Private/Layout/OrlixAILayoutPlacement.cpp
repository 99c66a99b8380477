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

	/** Whether the node's box, as wide as its title could make it, overlaps the region; its pins are read last. */
	bool PlaceMayReach(const UEdGraphNode* Node, const FPlaceBox& Region)
	{
		const int64 X = Node->NodePosX;
		const int64 Y = Node->NodePosY;
		if (X >= Region.MaxX || Y >= Region.MaxY)
		{
			return false;
		}
		int32 Width = 0;
		const int64 MaxWidth = OrlixAILayoutInternal::EstimateNodeWidthBeforeTitle(Node, Width) ? OrlixAILayoutInternal::MaxTitledNodeWidth : Width;
		return X + MaxWidth > Region.MinX && Y + OrlixAILayoutInternal::EstimateNodeHeight(Node) > Region.MinY;
	}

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

	/** The (dx, dy) that puts the island beside its anchor, or right of everything without one; snapped. */
	void PlaceBaseOffset(const FPlaceAnchor& Anchor, const TArray<UEdGraphNode*>& Island, const TArray<UEdGraphNode*>& ExistingNodes,
		const TArray<FPlaceBox>& PlacedBoxes, OrlixAILayoutInternal::FNodeSizeCache& Sizes, int64& OutDX, int64& OutDY)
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
		else if (!ExistingNodes.IsEmpty() || !PlacedBoxes.IsEmpty())
		{
			int64 Right = MIN_int64;
			int64 Top = MAX_int64;
			TArray<UEdGraphNode*> Titled;
			for (UEdGraphNode* Node : ExistingNodes)
			{
				int32 Width = 0;
				if (OrlixAILayoutInternal::EstimateNodeWidthBeforeTitle(Node, Width))
				{
					Titled.Add(Node);
				}
				Right = FMath::Max(Right, int64(Node->NodePosX) + Width);
				Top = FMath::Min<int64>(Top, Node->NodePosY);
			}
			// A title only widens a node: only the nodes it could then take past the right edge need theirs.
			for (const UEdGraphNode* Node : Titled)
			{
				const int64 X = Node->NodePosX;
				if (X + OrlixAILayoutInternal::MaxTitledNodeWidth > Right)
				{
					Right = FMath::Max(Right, X + Sizes.Get(Node).Width);
				}
			}
			for (const FPlaceBox& Box : PlacedBoxes)
			{
				Right = FMath::Max(Right, Box.MaxX);
				Top = FMath::Min(Top, Box.MinY);
			}
			const FPlaceBox IslandBox = PlaceIslandBox(Island, Sizes);
			OutDX = Right - IslandBox.MinX + PlaceParkGap;
			OutDY = Top - IslandBox.MinY;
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

	TArray<FPlaceBox> PlacedBoxes;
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
		int64 DX = 0, DY = 0;
		PlaceBaseOffset(Anchor, Island, ExistingNodes, PlacedBoxes, Sizes, DX, DY);

		// Existing nodes that keep clear of every candidate spot, however wide their titles make them, matter
		// only for the bottom edge when no spot is free; the others are obstacles with their estimated size.
		const FPlaceBox IslandBox = PlaceIslandBox(Island, Sizes);
		const FPlaceBox Reach = PlaceCandidateReach(IslandBox, DX, DY);
		TArray<FPlaceBox> Obstacles;
		for (UEdGraphNode* Node : ExistingNodes)
		{
			if (PlaceMayReach(Node, Reach))
			{
				Obstacles.Add(PlaceNodeBox(Node, Sizes));
			}
		}
		Obstacles.Append(PlacedBoxes);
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
			int64 Bottom = MIN_int64;
			for (const UEdGraphNode* Node : ExistingNodes)
			{
				Bottom = FMath::Max(Bottom, int64(Node->NodePosY) + OrlixAILayoutInternal::EstimateNodeHeight(Node));
			}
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
