#include "LayoutTestGraph.h"
#include "LogCapture.h"
#include "OrlixAILayout.h"
#include "StringPrinters.h"

#include "EdGraphNode_Comment.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include <gtest/gtest.h>

namespace
{
	class FormatNodesTest : public testing::Test
	{
	protected:
		FLayoutTestGraph Test;
		UEdGraph* Graph = Test.NewGraph(TEXT("Format"));
	};

	void ExpectFormattedAt(const UEdGraphNode* Node, int32 X, int32 Y)
	{
		EXPECT_EQ(Node->NodePosX, X) << TCHAR_TO_UTF8(*Node->GetName());
		EXPECT_EQ(Node->NodePosY, Y) << TCHAR_TO_UTF8(*Node->GetName());
	}

	/** The box around the estimated rectangles of some nodes. */
	FOrlixAILayout::FRect BoxOf(TConstArrayView<UEdGraphNode*> Nodes)
	{
		FOrlixAILayout::FRect Box{MAX_int32, MAX_int32, MIN_int32, MIN_int32};
		for (const UEdGraphNode* Node : Nodes)
		{
			const FOrlixAILayout::FRect Rect = FOrlixAILayout::NodeRect(Node);
			Box = {FMath::Min(Box.MinX, Rect.MinX), FMath::Min(Box.MinY, Rect.MinY), FMath::Max(Box.MaxX, Rect.MaxX), FMath::Max(Box.MaxY, Rect.MaxY)};
		}
		return Box;
	}

	/** Where each node stands from the first one. */
	TArray<FIntPoint> PlacesFromFirst(TConstArrayView<UEdGraphNode*> Nodes)
	{
		TArray<FIntPoint> Places;
		for (const UEdGraphNode* Node : Nodes)
		{
			Places.Add(FIntPoint(Node->NodePosX - Nodes[0]->NodePosX, Node->NodePosY - Nodes[0]->NodePosY));
		}
		return Places;
	}

	/**
	 * One small component of a shape, its nodes named "C<component>_<n>" and heaped at (37, 91):
	 *   0: one node    1: A -> B    2: A -> B -> C    3: A -> B -> C -> D
	 *   4: Fork =0=> X, Fork =1=> Y                   5: A -> B -> C, and D -> C's second input
	 */
	TArray<UEdGraphNode*> AddShape(UEdGraph* Graph, int32 Shape, int32 Component)
	{
		auto Add = [Graph, Component](int32 Index, int32 Inputs, int32 Outputs)
		{ return FLayoutTestGraph::AddPlain(Graph, *FString::Printf(TEXT("C%d_%d"), Component, Index), Inputs, Outputs, 37, 91); };
		TArray<UEdGraphNode*> Nodes;
		if (Shape == 4)
		{
			Nodes = {Add(0, 1, 2), Add(1, 1, 1), Add(2, 1, 1)};
			FLayoutTestGraph::Link(Nodes[0], 0, Nodes[1], 0);
			FLayoutTestGraph::Link(Nodes[0], 1, Nodes[2], 0);
			return Nodes;
		}
		const int32 Chain = Shape == 5 ? 3 : Shape + 1;
		for (int32 Index = 0; Index < Chain; ++Index)
		{
			Nodes.Add(Add(Index, Shape == 5 && Index == 2 ? 2 : 1, 1));
			if (Index > 0)
			{
				FLayoutTestGraph::Link(Nodes[Index - 1], 0, Nodes[Index], 0);
			}
		}
		if (Shape == 5)
		{
			Nodes.Add(Add(3, 0, 1));
			FLayoutTestGraph::Link(Nodes[3], 0, Nodes[2], 1);
		}
		return Nodes;
	}
}

TEST_F(FormatNodesTest, AComponentIsLaidOutAndPutBackAtItsOldCornerOnTheGrid)
{
	// Head -> Middle -> Tail, leftmost at X 1000, topmost at Y 500.
	UEdGraphNode* Head = FLayoutTestGraph::AddPlain(Graph, TEXT("Head"), 0, 1, 1000, 700);
	UEdGraphNode* Middle = FLayoutTestGraph::AddPlain(Graph, TEXT("Middle"), 1, 1, 1100, 500);
	UEdGraphNode* Tail = FLayoutTestGraph::AddPlain(Graph, TEXT("Tail"), 1, 0, 1050, 600);
	FLayoutTestGraph::Link(Head, 0, Middle, 0);
	FLayoutTestGraph::Link(Middle, 0, Tail, 0);
	{
		FLogCapture Log;
		FOrlixAILayout::FormatNodes(Graph, {}, false, false);
		EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Format applied to 3 nodes across 1 component(s)")), 1);
	}
	ExpectFormattedAt(Head, 1008, 496);
	ExpectFormattedAt(Middle, 1308, 496);
	ExpectFormattedAt(Tail, 1608, 496);

	const FString Before = DescribePositions(Graph);
	FOrlixAILayout::FormatNodes(Graph, {}, false, false);
	EXPECT_EQ(DescribePositions(Graph), Before) << "a second format changes nothing";
}

TEST_F(FormatNodesTest, NothingHappensWithoutNodesToLayOut)
{
	UEdGraphNode* Lone = FLayoutTestGraph::AddPlain(Graph, TEXT("Lone"), 1, 1, 42, 99);
	UEdGraphNode_Comment* Comment = FLayoutTestGraph::AddComment(Graph, 5, 5, 10, 10);
	FLogCapture Log;
	FOrlixAILayout::FormatNodes(nullptr, {}, true, true);
	FOrlixAILayout::FormatNodes(Graph, {Comment, nullptr}, true, true);
	EXPECT_EQ(Log.GetLines().Num(), 0);
	ExpectFormattedAt(Lone, 42, 99);
	ExpectFormattedAt(Comment, 5, 5);
	EXPECT_EQ(Comment->NodeWidth, 10);
}

TEST_F(FormatNodesTest, OnlyTheComponentsOfTheGivenNodesMove)
{
	// Event -> First -> Second in a heap at (999, 999); Apart -> Linked elsewhere, not given.
	UK2Node_CustomEvent* Event = FLayoutTestGraph::AddCustomEvent(Graph, TEXT("Go"), 999, 999);
	UK2Node_CallFunction* First = FLayoutTestGraph::AddPrintString(Graph, 999, 999);
	UK2Node_CallFunction* Second = FLayoutTestGraph::AddPrintString(Graph, 999, 999);
	ASSERT_TRUE(Event && First && Second);
	Event->FindPin(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(First->GetExecPin());
	First->GetThenPin()->MakeLinkTo(Second->GetExecPin());
	UEdGraphNode* Apart = FLayoutTestGraph::AddPlain(Graph, TEXT("Apart"), 0, 1, -3000, 17);
	UEdGraphNode* Linked = FLayoutTestGraph::AddPlain(Graph, TEXT("Linked"), 1, 0, -3000, 300);
	FLayoutTestGraph::Link(Apart, 0, Linked, 0);

	FOrlixAILayout::FormatNodes(Graph, {Second}, false, false);
	EXPECT_LT(Event->NodePosX, First->NodePosX);
	EXPECT_LT(First->NodePosX, Second->NodePosX);
	ExpectFormattedAt(Apart, -3000, 17);
	ExpectFormattedAt(Linked, -3000, 300);
}

TEST_F(FormatNodesTest, CommentBoxesAreRefittedAroundTheNodesTheyHeld)
{
	// A at (200, 200) -> B at (240, 230), both in a box at (150, 120) of 400 x 300; Held alone in another box.
	UEdGraphNode* A = FLayoutTestGraph::AddPlain(Graph, TEXT("A"), 0, 1, 200, 200);
	UEdGraphNode* B = FLayoutTestGraph::AddPlain(Graph, TEXT("B"), 1, 0, 240, 230);
	FLayoutTestGraph::Link(A, 0, B, 0);
	UEdGraphNode_Comment* Box = FLayoutTestGraph::AddComment(Graph, 150, 120, 400, 300);
	UEdGraphNode* Held = FLayoutTestGraph::AddPlain(Graph, TEXT("Held"), 1, 1, 2000, 2000);
	UEdGraphNode_Comment* Other = FLayoutTestGraph::AddComment(Graph, 1900, 1900, 900, 900);
	UEdGraphNode_Comment* Empty = FLayoutTestGraph::AddComment(Graph, -900, -900, 50, 50);

	FOrlixAILayout::FormatNodes(Graph, {A}, false, false);
	ExpectFormattedAt(A, 208, 208);
	ExpectFormattedAt(B, 508, 208);
	ExpectFormattedAt(Box, 168, 148);
	EXPECT_EQ(Box->NodeWidth, 600);
	EXPECT_EQ(Box->NodeHeight, 160);
	EXPECT_EQ(Box->GetNodesUnderComment(), (FCommentNodeSet{A, B}));
	EXPECT_FALSE(LayoutNodesOverlap(A, B));

	// A box around nodes outside the formatted component is refitted all the same; one without members is not.
	ExpectFormattedAt(Held, 2000, 2000);
	ExpectFormattedAt(Other, 1960, 1940);
	EXPECT_EQ(Other->NodeWidth, 300);
	EXPECT_EQ(Other->NodeHeight, 160);
	EXPECT_EQ(Other->GetNodesUnderComment(), (FCommentNodeSet{Held}));
	ExpectFormattedAt(Empty, -900, -900);
	EXPECT_EQ(Empty->NodeWidth, 50);
}

TEST_F(FormatNodesTest, AComponentLaidOutOntoOtherNodesIsPushedBelowThemOnTheGrid)
{
	struct FCase
	{
		int32 BlockerY;
		int32 ExpectedTop;
		const char* Why;
	};
	const FCase Cases[] = {
		{4, 144, "the blocker's bottom (64) is on the grid: the top lands exactly 80 below it"},
		{10, 160, "a bottom off the grid (70): the push is rounded up, 90 below"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UEdGraph* Pushed = Test.NewGraph(*FString::Printf(TEXT("Push%d"), Case.BlockerY));
		// Blocker stands where In -> Out is laid out (In at X 0, Y 0; Out at X 300).
		UEdGraphNode* Blocker = FLayoutTestGraph::AddPlain(Pushed, TEXT("Blocker"), 1, 1, 350, Case.BlockerY);
		UEdGraphNode* In = FLayoutTestGraph::AddPlain(Pushed, TEXT("In"), 0, 1, 0, 0);
		UEdGraphNode* Out = FLayoutTestGraph::AddPlain(Pushed, TEXT("Out"), 1, 0, 0, 40);
		FLayoutTestGraph::Link(In, 0, Out, 0);
		FOrlixAILayout::FormatNodes(Pushed, {In}, false, false);
		ExpectFormattedAt(Blocker, 350, Case.BlockerY);
		EXPECT_EQ(In->NodePosY, Case.ExpectedTop);
		EXPECT_EQ(Out->NodePosY, Case.ExpectedTop);
	}

	// A push that lands on a second node goes on below that one too.
	UEdGraph* Stacked = Test.NewGraph(TEXT("Stacked"));
	FLayoutTestGraph::AddPlain(Stacked, TEXT("Upper"), 1, 1, 0, 0);
	UEdGraphNode* Lower = FLayoutTestGraph::AddPlain(Stacked, TEXT("Lower"), 1, 1, 0, 150);
	UEdGraphNode* Src = FLayoutTestGraph::AddPlain(Stacked, TEXT("Src"), 0, 1, 100, 0);
	UEdGraphNode* Dst = FLayoutTestGraph::AddPlain(Stacked, TEXT("Dst"), 1, 0, 400, 0);
	FLayoutTestGraph::Link(Src, 0, Dst, 0);
	FOrlixAILayout::FormatNodes(Stacked, {Src}, false, false);
	EXPECT_FALSE(LayoutNodesOverlap(Src, Lower));
	EXPECT_EQ(Src->NodePosY, 304) << "80 below Lower's bottom (210), rounded up to the grid";
	EXPECT_EQ(Src->NodePosY % 16, 0);

	// A node far taller than the others, whose top lies well above the block (below a stack of short nodes that end
	// above it), still stands in its way where it reaches down into the block.
	UEdGraph* Tall = Test.NewGraph(TEXT("Tall"));
	for (int32 Row = 0; Row < 6; ++Row)
	{
		FLayoutTestGraph::AddPlain(Tall, *FString::Printf(TEXT("Short%d"), Row), 1, 1, 350, -2000 + Row * 100);
	}
	UEdGraphNode* Tower = FLayoutTestGraph::AddPlain(Tall, TEXT("Tower"), 30, 1, 350, -600);
	UEdGraphNode* TallIn = FLayoutTestGraph::AddPlain(Tall, TEXT("In"), 0, 1, 0, 0);
	UEdGraphNode* TallOut = FLayoutTestGraph::AddPlain(Tall, TEXT("Out"), 1, 0, 0, 40);
	FLayoutTestGraph::Link(TallIn, 0, TallOut, 0);
	const int32 TowerBottom = Tower->NodePosY + FOrlixAILayout::EstimateNodeSize(Tower).Height;
	ASSERT_GT(TowerBottom, 0) << "the tower reaches into the block where it is laid out";
	FOrlixAILayout::FormatNodes(Tall, {TallIn}, false, false);
	ExpectFormattedAt(Tower, 350, -600);
	EXPECT_FALSE(LayoutNodesOverlap(TallOut, Tower));
	EXPECT_EQ(TallIn->NodePosY, (TowerBottom + 80 + 15) / 16 * 16) << "80 below the tower's bottom, rounded up to the grid";
	EXPECT_EQ(TallOut->NodePosY, TallIn->NodePosY);
}

TEST_F(FormatNodesTest, ALaterComponentStaysClearOfTheWholeBoxOfAnEarlierOne)
{
	// A's component lays out as below, leaving room under A and A2. B1 -> B2 (nodes far apart, their corner in
	// that room) would fit there, clear of every node of A's component but inside its box; it goes into the next row.
	//
	//   A -> A2 -> A3 -> A4
	//     [B1 -> B2]   \-> A5
	UEdGraphNode* A = FLayoutTestGraph::AddPlain(Graph, TEXT("A"), 0, 1);
	UEdGraphNode* A2 = FLayoutTestGraph::AddPlain(Graph, TEXT("A2"), 1, 1);
	UEdGraphNode* A3 = FLayoutTestGraph::AddPlain(Graph, TEXT("A3"), 1, 2);
	UEdGraphNode* A4 = FLayoutTestGraph::AddPlain(Graph, TEXT("A4"), 1, 0);
	UEdGraphNode* A5 = FLayoutTestGraph::AddPlain(Graph, TEXT("A5"), 1, 0);
	FLayoutTestGraph::Link(A, 0, A2, 0);
	FLayoutTestGraph::Link(A2, 0, A3, 0);
	FLayoutTestGraph::Link(A3, 0, A4, 0);
	FLayoutTestGraph::Link(A3, 1, A5, 0);
	UEdGraphNode* B1 = FLayoutTestGraph::AddPlain(Graph, TEXT("B1"), 0, 1, 0, 1000);
	UEdGraphNode* B2 = FLayoutTestGraph::AddPlain(Graph, TEXT("B2"), 1, 0, 1300, 96);
	FLayoutTestGraph::Link(B1, 0, B2, 0);

	FOrlixAILayout::FormatNodes(Graph, {}, false, false);
	ExpectFormattedAt(A, 0, 0);
	ExpectFormattedAt(A5, 900, 144);
	// 80 below the box of A's component (A5's bottom, 204), rounded up to the grid.
	ExpectFormattedAt(B1, 0, 288);
	ExpectFormattedAt(B2, 300, 288);

	const FString Formatted = DescribePositions(Graph);
	FOrlixAILayout::FormatNodes(Graph, {}, false, false);
	EXPECT_EQ(DescribePositions(Graph), Formatted) << "no box of one component holds a node of another: nothing to push";
}

TEST_F(FormatNodesTest, ManySmallComponentsStandInRowsNearALandscapeViewEachLaidOutAsItIsAlone)
{
	// Sixty components of six shapes, heaped on one spot; each shape also laid out alone in a graph of its own.
	constexpr int32 Shapes = 6;
	constexpr int32 Count = 60;
	TArray<TArray<FIntPoint>> Alone;
	for (int32 Shape = 0; Shape < Shapes; ++Shape)
	{
		UEdGraph* Single = Test.NewGraph(*FString::Printf(TEXT("Shape%d"), Shape));
		const TArray<UEdGraphNode*> Nodes = AddShape(Single, Shape, 0);
		FOrlixAILayout::FormatNodes(Single, {}, false, false);
		Alone.Add(PlacesFromFirst(Nodes));
	}
	TArray<TArray<UEdGraphNode*>> Components;
	for (int32 Component = 0; Component < Count; ++Component)
	{
		Components.Add(AddShape(Graph, Component % Shapes, Component));
	}
	FOrlixAILayout::FormatNodes(Graph, {}, false, false);

	// In their order: beside the one before in its row, tops level, or first in a new row at the left edge below all
	// the rows before, 80 or more apart either way.
	TArray<FOrlixAILayout::FRect> Boxes;
	int32 Rows = 1;
	int32 LowestBottom = MIN_int32;
	int32 RightEdge = MIN_int32;
	for (int32 Component = 0; Component < Count; ++Component)
	{
		SCOPED_TRACE(testing::Message() << "component " << Component);
		EXPECT_EQ(PlacesFromFirst(Components[Component]), Alone[Component % Shapes]) << "laid out as it is alone";
		const FOrlixAILayout::FRect Box = BoxOf(Components[Component]);
		if (Component > 0 && Box.MinY == Boxes.Last().MinY)
		{
			EXPECT_GE(Box.MinX, Boxes.Last().MaxX + 80);
		}
		else if (Component > 0)
		{
			++Rows;
			EXPECT_EQ(Box.MinX, Boxes[0].MinX);
			EXPECT_GE(Box.MinY, LowestBottom + 80);
		}
		LowestBottom = FMath::Max(LowestBottom, Box.MaxY);
		RightEdge = FMath::Max(RightEdge, Box.MaxX);
		Boxes.Add(Box);
	}
	for (int32 First = 0; First < Count; ++First)
	{
		for (int32 Second = First + 1; Second < Count; ++Second)
		{
			const FOrlixAILayout::FRect& A = Boxes[First];
			const FOrlixAILayout::FRect& B = Boxes[Second];
			EXPECT_FALSE(A.MinX < B.MaxX && B.MinX < A.MaxX && A.MinY < B.MaxY && B.MinY < A.MaxY) << "components " << First << " and " << Second;
		}
	}
	EXPECT_EQ(Boxes[0].MinX, 32) << "the grid point nearest the corner of the heap (37, 91)";
	EXPECT_EQ(Boxes[0].MinY, 96);

	// A column of them would be about 0.1 wide for each unit of height, a single row about 40.
	const double Aspect = double(RightEdge - Boxes[0].MinX) / double(LowestBottom - Boxes[0].MinY);
	EXPECT_GT(Rows, 1);
	EXPECT_GE(Aspect, 16.0 / 9.0 / 1.3);
	EXPECT_LE(Aspect, 16.0 / 9.0 * 1.3);

	const FString Formatted = DescribePositions(Graph);
	FOrlixAILayout::FormatNodes(Graph, {}, false, false);
	EXPECT_EQ(DescribePositions(Graph), Formatted) << "the same corner and the same rows: nothing moves";
}

TEST_F(FormatNodesTest, ComponentsFormattedTogetherMoveAsOneBlockBelowANodeInTheirWay)
{
	// P1 -> P2 and Q1 -> Q2 heaped at (0, 0); Blocker, not formatted, stands where their rows go.
	UEdGraphNode* Blocker = FLayoutTestGraph::AddPlain(Graph, TEXT("Blocker"), 1, 1, 400, 0);
	UEdGraphNode* P1 = FLayoutTestGraph::AddPlain(Graph, TEXT("P1"), 0, 1);
	UEdGraphNode* P2 = FLayoutTestGraph::AddPlain(Graph, TEXT("P2"), 1, 0);
	UEdGraphNode* Q1 = FLayoutTestGraph::AddPlain(Graph, TEXT("Q1"), 0, 1);
	UEdGraphNode* Q2 = FLayoutTestGraph::AddPlain(Graph, TEXT("Q2"), 1, 0);
	FLayoutTestGraph::Link(P1, 0, P2, 0);
	FLayoutTestGraph::Link(Q1, 0, Q2, 0);

	FOrlixAILayout::FormatNodes(Graph, {P1, Q1}, false, false);
	ExpectFormattedAt(Blocker, 400, 0);
	const int32 BlockerBottom = FOrlixAILayout::NodeRect(Blocker).MaxY;
	ExpectFormattedAt(P1, 0, (BlockerBottom + 80 + 15) / 16 * 16);
	ExpectFormattedAt(P2, 300, P1->NodePosY);
	// Q's component in the next row, as packed: the push moved both.
	const int32 PBottom = BoxOf(TArray<UEdGraphNode*>{P1, P2}).MaxY;
	ExpectFormattedAt(Q1, 0, (PBottom + 80 + 15) / 16 * 16);
	ExpectFormattedAt(Q2, 300, Q1->NodePosY);

	const FString Formatted = DescribePositions(Graph);
	FOrlixAILayout::FormatNodes(Graph, {P1, Q1}, false, false);
	EXPECT_EQ(DescribePositions(Graph), Formatted) << "the block's corner is where it went: nothing to push";
}

TEST_F(FormatNodesTest, ACommentBoxHoldsWhatItCoversAfterFormattingSoTheNextFormattingKeepsIt)
{
	// Held (alone, formatted) in a box of 400 x 150 at (150, 120); Below (alone, left where it is) under Held, its
	// centre (318, 302) outside the box but within the 40 of margin that a box fitted around Held keeps below it.
	UEdGraphNode* Held = FLayoutTestGraph::AddPlain(Graph, TEXT("Held"), 1, 1, 200, 200);
	UEdGraphNode* Below = FLayoutTestGraph::AddPlain(Graph, TEXT("Below"), 1, 1, 208, 272);
	UEdGraphNode_Comment* Box = FLayoutTestGraph::AddComment(Graph, 150, 120, 400, 150);
	FOrlixAILayout::FormatNodes(Graph, {Held}, false, false);
	ExpectFormattedAt(Held, 208, 208);
	ExpectFormattedAt(Below, 208, 272);
	ExpectFormattedAt(Box, 168, 148);
	EXPECT_EQ(Box->NodeWidth, 300);
	EXPECT_EQ(Box->NodeHeight, 224) << "from Held's top to Below's bottom (332), with margins";
	EXPECT_EQ(Box->GetNodesUnderComment(), (FCommentNodeSet{Held, Below}));

	// P -> Q, both centres outside an empty box; laid out from their corner (200, 208), both under it.
	UEdGraph* Empty = Test.NewGraph(TEXT("Empty"));
	UEdGraphNode* P = FLayoutTestGraph::AddPlain(Empty, TEXT("P"), 0, 1, 200, 600);
	UEdGraphNode* Q = FLayoutTestGraph::AddPlain(Empty, TEXT("Q"), 1, 0, 900, 208);
	FLayoutTestGraph::Link(P, 0, Q, 0);
	UEdGraphNode_Comment* Note = FLayoutTestGraph::AddComment(Empty, 0, 180, 800, 100);
	FOrlixAILayout::FormatNodes(Empty, {}, false, false);
	ExpectFormattedAt(P, 208, 208);
	ExpectFormattedAt(Q, 508, 208);
	ExpectFormattedAt(Note, 168, 148);
	EXPECT_EQ(Note->NodeWidth, 600);
	EXPECT_EQ(Note->NodeHeight, 160);
	EXPECT_EQ(Note->GetNodesUnderComment(), (FCommentNodeSet{P, Q}));

	// The next formatting finds the same members in either box and fits it where it is.
	for (UEdGraphNode* Formatted : {Held, P})
	{
		UEdGraph* Again = Formatted->GetGraph();
		const FString Before = DescribePositions(Again);
		FOrlixAILayout::FormatNodes(Again, {Formatted}, false, false);
		EXPECT_EQ(DescribePositions(Again), Before);
	}
	EXPECT_EQ(Box->NodeHeight, 224);
	EXPECT_EQ(Note->NodeHeight, 160);
}

TEST_F(FormatNodesTest, PositionsNearTheInt32LimitsStayInRange)
{
	UEdGraphNode* Far = FLayoutTestGraph::AddPlain(Graph, TEXT("Far"), 0, 1, MAX_int32 - 5, MAX_int32 - 5);
	UEdGraphNode* Farther = FLayoutTestGraph::AddPlain(Graph, TEXT("Farther"), 1, 0, MIN_int32, MIN_int32);
	FLayoutTestGraph::Link(Far, 0, Farther, 0);
	UEdGraphNode* Edge = FLayoutTestGraph::AddPlain(Graph, TEXT("Edge"), 1, 0, MAX_int32, MAX_int32);
	FLayoutTestGraph::Link(Far, 0, Edge, 0);
	FLayoutTestGraph::AddComment(Graph, MAX_int32 - 1, MAX_int32 - 1, MAX_int32, MAX_int32);
	FOrlixAILayout::FormatNodes(Graph, {}, true, true);
	EXPECT_EQ(Far->NodePosX, MIN_int32) << "the corner comes from the smallest coordinates";
	EXPECT_EQ(Far->NodePosY, MIN_int32);
	// The component keeps its shape at the corner: a sum that overflowed would have wrapped a node to the far side.
	for (const UEdGraphNode* Next : {Farther, Edge})
	{
		EXPECT_EQ(static_cast<int64>(Next->NodePosX) - Far->NodePosX, 300) << TCHAR_TO_UTF8(*Next->GetName()) << " is one column right of Far";
		EXPECT_GE(Next->NodePosY, Far->NodePosY) << TCHAR_TO_UTF8(*Next->GetName());
		EXPECT_LT(static_cast<int64>(Next->NodePosY) - Far->NodePosY, 1000) << TCHAR_TO_UTF8(*Next->GetName()) << " stays beside Far";
	}
}
