/*
 * Checks where PlaceNewNodes puts nodes that were just added to a graph. A test sets existing
 * nodes at known positions, links the new ones, runs the placement and compares coordinates. An
 * existing node linked to a new one serves as its anchor: the new node goes beside it, to the
 * right when the anchor feeds it and to the left when it feeds the anchor. Links must therefore be
 * made before the call, as they are what ties a new node to its anchor. New nodes without such a
 * link are parked to the right and reported as unanchored.
 */
#include "LayoutTestGraph.h"
#include "LogCapture.h"
#include "OrlixAILayout.h"
#include "StringPrinters.h"

#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_SequencePlayer.h"
#include "AnimationGraphSchema.h"
#include "EdGraphNode_Comment.h"
#include <gtest/gtest.h>

namespace
{
	class PlaceNewNodesTest : public testing::Test
	{
	protected:
		FLayoutTestGraph Test;
		UEdGraph* Graph = Test.NewGraph(TEXT("Place"));

		/** Places the nodes and returns the unanchored ones. */
		TSet<UEdGraphNode*> Place(UEdGraph* Into, const TSet<UEdGraphNode*>& New, bool bPull = false)
		{
			// Starts empty, so the result holds only what this call reported; the layout adds to
			// the set it is given and does not clear it.
			TSet<UEdGraphNode*> Unanchored;
			FOrlixAILayout::PlaceNewNodes(Into, New, &Unanchored, bPull);
			return Unanchored;
		}
	};

	void ExpectAt(const UEdGraphNode* Node, int32 X, int32 Y)
	{
		EXPECT_EQ(Node->NodePosX, X) << TCHAR_TO_UTF8(*Node->GetName());
		EXPECT_EQ(Node->NodePosY, Y) << TCHAR_TO_UTF8(*Node->GetName());
	}

	// Reads the stored box of the comment, not its estimated size, and accepts edges that touch.
	bool RectInside(const FOrlixAILayout::FRect& Inner, const UEdGraphNode_Comment* Box)
	{
		return Inner.MinX >= Box->NodePosX && Inner.MinY >= Box->NodePosY && Inner.MaxX <= Box->NodePosX + Box->NodeWidth
			&& Inner.MaxY <= Box->NodePosY + Box->NodeHeight;
	}
}

TEST_F(PlaceNewNodesTest, ANewNodeGoesBesideItsAnchorAndNothingElseMoves)
{
	// A -> B -> C existing; New is wired from B's second output.
	UEdGraphNode* A = FLayoutTestGraph::AddPlain(Graph, TEXT("A"), 1, 1, 100, 700);
	UEdGraphNode* B = FLayoutTestGraph::AddPlain(Graph, TEXT("B"), 1, 2, 500, 640);
	UEdGraphNode* C = FLayoutTestGraph::AddPlain(Graph, TEXT("C"), 1, 1, 900, 770);
	FLayoutTestGraph::Link(A, 0, B, 0);
	FLayoutTestGraph::Link(B, 0, C, 0);
	UEdGraphNode* New = FLayoutTestGraph::AddPlain(Graph, TEXT("New"), 1, 1);
	FLayoutTestGraph::Link(B, 1, New, 0);
	FLogCapture Log;
	EXPECT_TRUE(Place(Graph, {New}).IsEmpty());
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Placed 1 new node(s) in 1 cluster(s); existing nodes untouched")), 1);
	ExpectAt(A, 100, 700);
	ExpectAt(B, 500, 640);
	ExpectAt(C, 900, 770);
	// The bounds are loose on purpose of the check: any spot right of B, near its height and clear
	// of the three existing nodes will do.
	EXPECT_GT(New->NodePosX, B->NodePosX);
	EXPECT_LT(FMath::Abs(New->NodePosY - B->NodePosY), 600);
	for (const UEdGraphNode* Existing : {A, B, C})
	{
		EXPECT_FALSE(LayoutNodesOverlap(New, Existing)) << TCHAR_TO_UTF8(*Existing->GetName());
	}

	// Nothing new: nothing moves.
	Place(Graph, {});
	ExpectAt(A, 100, 700);
}

TEST_F(PlaceNewNodesTest, TheSpotBesideTheAnchorIsKeptClearOfBlockersAndForeignComments)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bBlocker;
		bool bComment;
	};
	const FCase Cases[] = {{TEXT("Blocker"), true, false}, {TEXT("Comment"), false, true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		UEdGraph* Into = Test.NewGraph(Case.Name);
		// The right edge is 496 + 220 = 716, and a gap of 100 makes (816, 208) the natural spot
		// for New. Both numbers are multiples of 16, so snapping does not shift it.
		UEdGraphNode* Anchor = FLayoutTestGraph::AddPlain(Into, TEXT("Anchor"), 1, 1, 496, 208);
		// Stands exactly on the natural spot, so New has to go elsewhere.
		UEdGraphNode* Blocker = Case.bBlocker ? FLayoutTestGraph::AddPlain(Into, TEXT("Blocker"), 1, 1, 816, 208) : nullptr;
		// Spans X 736 to 1336 and Y 100 to 500, which covers the natural spot but not the anchor.
		// A comment that does not hold the anchor must not take in the new node.
		UEdGraphNode_Comment* Box = Case.bComment ? FLayoutTestGraph::AddComment(Into, 736, 100, 600, 400) : nullptr;
		UEdGraphNode* New = FLayoutTestGraph::AddPlain(Into, TEXT("New"), 1, 1);
		FLayoutTestGraph::Link(Anchor, 0, New, 0);
		Place(Into, {New});
		ExpectAt(Anchor, 496, 208);
		EXPECT_FALSE(LayoutNodesOverlap(New, Anchor));
		if (Blocker)
		{
			ExpectAt(Blocker, 816, 208);
			EXPECT_FALSE(LayoutNodesOverlap(New, Blocker));
		}
		if (Box)
		{
			ExpectAt(Box, 736, 100);
			const FOrlixAILayout::FRect Rect = FOrlixAILayout::NodeRect(New);
			// Lying past any one of the four edges is enough to be outside.
			EXPECT_TRUE(Rect.MaxX <= 736 || Rect.MinX >= 1336 || Rect.MaxY <= 100 || Rect.MinY >= 500) << "outside the comment";
			EXPECT_TRUE(Box->GetNodesUnderComment().IsEmpty());
		}
	}
}

TEST_F(PlaceNewNodesTest, TheAnchorsCommentGrowsAroundTheNewNode)
{
	UEdGraphNode* Anchor = FLayoutTestGraph::AddPlain(Graph, TEXT("Anchor"), 1, 1, 100, 100);
	// Spans X 50 to 450 and holds the anchor, whereas New will reach to 416 + 220 = 636, so the
	// box has to widen.
	UEdGraphNode_Comment* Box = FLayoutTestGraph::AddComment(Graph, 50, 30, 400, 300);
	UEdGraphNode* New = FLayoutTestGraph::AddPlain(Graph, TEXT("New"), 1, 1);
	FLayoutTestGraph::Link(Anchor, 0, New, 0);
	Place(Graph, {New});
	// The offset (100 + 220 + 100, 100), snapped.
	ExpectAt(New, 416, 96);
	EXPECT_TRUE(RectInside(FOrlixAILayout::NodeRect(New), Box));
	EXPECT_EQ(Box->NodePosX, 50) << "it never shrinks";
	// The right edge of New plus a margin of 40 gives 676, so the width grows from 400 to 626.
	EXPECT_EQ(Box->NodePosX + Box->NodeWidth, 416 + 220 + 40);
	EXPECT_TRUE(Box->GetNodesUnderComment().Contains(New));
}

TEST_F(PlaceNewNodesTest, AnUnwiredIslandIsParkedRightOfEverythingAndReported)
{
	UEdGraphNode* Existing = FLayoutTestGraph::AddPlain(Graph, TEXT("Existing"), 1, 1, 100, 100);
	UEdGraphNode* First = FLayoutTestGraph::AddPlain(Graph, TEXT("First"), 1, 1, 0, 0);
	UEdGraphNode* Second = FLayoutTestGraph::AddPlain(Graph, TEXT("Second"), 1, 1, 300, 0);
	FLayoutTestGraph::Link(First, 0, Second, 0);
	// Filled beforehand and passed directly, because Place would start from an empty set and could
	// not show that earlier entries survive.
	TSet<UEdGraphNode*> Earlier = {Existing};
	FOrlixAILayout::PlaceNewNodes(Graph, {First, Second}, &Earlier, false);
	EXPECT_EQ(Earlier.Num(), 3) << "the out-set only grows";
	EXPECT_TRUE(Earlier.Contains(Existing) && Earlier.Contains(First) && Earlier.Contains(Second));
	ExpectAt(Existing, 100, 100);
	// 200 right of the existing right edge (320), top level with it, the offset snapped.
	ExpectAt(First, 528, 96);
	// One offset moves the whole island: 320 + 200 = 520 snaps to 528, and Second keeps its
	// distance of 300 from First. It lands on 828, which is not a multiple of 16, because the
	// offset is snapped and not each node.
	ExpectAt(Second, 828, 96);
	EXPECT_FALSE(LayoutNodesOverlap(First, Existing));
	EXPECT_FALSE(LayoutNodesOverlap(Second, Existing));
}

TEST_F(PlaceNewNodesTest, TheAnchorIsTheStrongestLinkThenTheFirstInGraph)
{
	struct FCase
	{
		const TCHAR* Name;
		FName FirstKind;
		bool bFirstIsInput;
		const TCHAR* FirstNode;
		FName SecondKind;
		bool bSecondIsInput;
		const TCHAR* SecondNode;
		bool bFirstWins;
	};
	const FName Exec = UEdGraphSchema_K2::PC_Exec;
	const FName Int = UEdGraphSchema_K2::PC_Int;
	// In the first two cases the loser comes first both in the graph and by name, so only the link
	// can decide. In the third the links are equal and the winner comes later by name, so only
	// graph order can.
	const FCase Cases[] = {
		{TEXT("ExecBeatsData"), Int, true, TEXT("Alpha"), Exec, true, TEXT("Bravo"), false},
		{TEXT("InputBeatsOutput"), Exec, false, TEXT("Amy"), Exec, true, TEXT("Zed"), false},
		{TEXT("EqualKindsFirstInGraphWhateverItsName"), Int, true, TEXT("Zed"), Int, true, TEXT("Alpha"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		UEdGraph* Into = Test.NewGraph(Case.Name);
		// The two candidates stand far apart, so where New lands tells which one anchored it.
		UEdGraphNode* FirstNode = FLayoutTestGraph::AddPlain(Into, Case.FirstNode, 1, 1, 1600, 0, Case.FirstKind);
		UEdGraphNode* SecondNode = FLayoutTestGraph::AddPlain(Into, Case.SecondNode, 1, 1, 1600, 3200, Case.SecondKind);
		// Made without pins so that P0 and P1 can differ in kind and direction.
		UEdGraphNode* New = FLayoutTestGraph::AddPlain(Into, TEXT("New"), 0, 0);
		UEdGraphPin* FirstPin = New->CreatePin(Case.bFirstIsInput ? EGPD_Input : EGPD_Output, Case.FirstKind, TEXT("P0"));
		UEdGraphPin* SecondPin = New->CreatePin(Case.bSecondIsInput ? EGPD_Input : EGPD_Output, Case.SecondKind, TEXT("P1"));
		FirstPin->MakeLinkTo(Case.bFirstIsInput ? FLayoutTestGraph::Output(FirstNode, 0) : FLayoutTestGraph::Input(FirstNode, 0));
		SecondPin->MakeLinkTo(Case.bSecondIsInput ? FLayoutTestGraph::Output(SecondNode, 0) : FLayoutTestGraph::Input(SecondNode, 0));
		Place(Into, {New});
		const UEdGraphNode* Winner = Case.bFirstWins ? FirstNode : SecondNode;
		const bool bWinnerFeeds = Case.bFirstWins ? Case.bFirstIsInput : Case.bSecondIsInput;
		// The tops line up, not the pins: in ExecBeatsData the winning pin P1 is the second input
		// row of New, yet New still gets the same Y as the winner.
		EXPECT_EQ(New->NodePosY, Winner->NodePosY);
		// Each winner in the table feeds New, so the expected X is 1600 + 220 + 100 = 1920. The
		// other branch, 1280, is for a winner that New feeds.
		EXPECT_EQ(New->NodePosX, bWinnerFeeds ? 1600 + 220 + 100 : 1600 - 220 - 100);
	}
}

TEST_F(PlaceNewNodesTest, AnimationNodesGoLeftOfThePoseOrValueTheyFeed)
{
	UEdGraph* Anim = Test.NewGraph(TEXT("Anim"), UAnimationGraphSchema::StaticClass());
	UEdGraphNode* Output = nullptr;
	UEdGraphNode* Player = nullptr;
	{
		FGraphNodeCreator<UAnimGraphNode_Root> Creator(*Anim);
		Output = Creator.CreateNode(false);
		Output->NodePosX = 1000;
		Output->NodePosY = 200;
		Creator.Finalize();
	}
	{
		FGraphNodeCreator<UAnimGraphNode_SequencePlayer> Creator(*Anim);
		Player = Creator.CreateNode(false);
		Creator.Finalize();
	}
	UEdGraphPin* PoseOut = Player->FindPin(TEXT("Pose"), EGPD_Output);
	ASSERT_NE(PoseOut, nullptr);
	ASSERT_FALSE(Output->Pins.IsEmpty());
	PoseOut->MakeLinkTo(Output->Pins[0]);
	Place(Anim, {Player});
	EXPECT_LT(Player->NodePosX, 1000);
	// The player was created at 0, which would pass the check above by itself; this one shows that
	// it was moved.
	EXPECT_NE(Player->NodePosX, 0);
	EXPECT_LT(1000 - Player->NodePosX, 600);
	EXPECT_LT(FMath::Abs(Player->NodePosY - 200), 300);

	// A value getter feeding a boolean input of a blend.
	UEdGraphNode* Blend = FLayoutTestGraph::AddPlain(Anim, TEXT("Blend"), 1, 1, 1200, 100, UEdGraphSchema_K2::PC_Boolean);
	UEdGraphNode* Getter = FLayoutTestGraph::AddPlain(Anim, TEXT("Getter"), 0, 1, 0, 0, UEdGraphSchema_K2::PC_Boolean);
	FLayoutTestGraph::Link(Getter, 0, Blend, 0);
	// The link carries a plain value and no pose, yet the getter still has to land left of the
	// node it feeds.
	Place(Anim, {Getter});
	EXPECT_LT(Getter->NodePosX, 1200);
	EXPECT_NE(Getter->NodePosX, 0);
	EXPECT_LT(1200 - Getter->NodePosX, 600);
}

TEST_F(PlaceNewNodesTest, PullingLaysAnIslandOutLeftOfItsConsumer)
{
	// All four nodes start on the same spot, so moving the island by one offset would leave its
	// nodes stacked. Only laying them out anew can give the rising X order checked below.
	UEdGraphNode* Consumer = FLayoutTestGraph::AddPlain(Graph, TEXT("Consumer"), 1, 1, 2000, 400);
	UEdGraphNode* One = FLayoutTestGraph::AddPlain(Graph, TEXT("One"), 1, 1, 2000, 400);
	UEdGraphNode* Two = FLayoutTestGraph::AddPlain(Graph, TEXT("Two"), 1, 1, 2000, 400);
	UEdGraphNode* Three = FLayoutTestGraph::AddPlain(Graph, TEXT("Three"), 1, 1, 2000, 400);
	FLayoutTestGraph::Link(One, 0, Two, 0);
	FLayoutTestGraph::Link(Two, 0, Three, 0);
	FLayoutTestGraph::Link(Three, 0, Consumer, 0);
	FOrlixAILayout::PlaceNewNodes(Graph, {One, Two, Three}, nullptr, true);
	ExpectAt(Consumer, 2000, 400);
	for (const UEdGraphNode* Node : {One, Two, Three})
	{
		// No node may reach past 2000, the left edge of the consumer.
		EXPECT_LE(FOrlixAILayout::NodeRect(Node).MaxX, 2000) << TCHAR_TO_UTF8(*Node->GetName());
	}
	EXPECT_LT(One->NodePosX, Two->NodePosX);
	EXPECT_LT(Two->NodePosX, Three->NodePosX);
}

TEST_F(PlaceNewNodesTest, NewCommentsTravelWithTheFirstNodeTheyFramed)
{
	UEdGraphNode* Anchor = FLayoutTestGraph::AddPlain(Graph, TEXT("Anchor"), 1, 1, 1600, 800);
	UEdGraphNode* Framed = FLayoutTestGraph::AddPlain(Graph, TEXT("Framed"), 1, 1, 0, 0);
	FLayoutTestGraph::Link(Anchor, 0, Framed, 0);
	// Spans X -40 to 260 and Y -60 to 100, so it encloses Framed at its starting place. Stray
	// encloses nothing and has no node to follow.
	UEdGraphNode_Comment* Frame = FLayoutTestGraph::AddComment(Graph, -40, -60, 300, 160);
	UEdGraphNode_Comment* Stray = FLayoutTestGraph::AddComment(Graph, 5000, 5000, 100, 100);
	{
		// Lives only in this block, so the second placement is free to log.
		FLogCapture Log;
		Place(Graph, {Frame, Stray});
		EXPECT_EQ(Log.GetLines().Num(), 0) << "comments alone: nothing moves, nothing logged";
		ExpectAt(Frame, -40, -60);
	}
	Place(Graph, {Framed, Frame, Stray});
	ExpectAt(Framed, 1920, 800);
	// The frame moves by the same (1920, 800) as Framed, which keeps its margins of 40 and 60
	// around the node.
	ExpectAt(Frame, 1920 - 40, 800 - 60);
	EXPECT_EQ(Frame->GetNodesUnderComment(), (FCommentNodeSet{Framed}));
	ExpectAt(Stray, 5000, 5000);
	ExpectAt(Anchor, 1600, 800);
}
