/*
 * Checks that Blueprint text is cut to a budget or a page without splitting an item. The helpers
 * build text from numbered node blocks; the tests pass it to the splitter, the two budget cutters
 * and the pager, then compare the returned text with its total, included and omitted counts. The
 * expected footers repeat those counts, so a change to the counting or to a footer's wording shows
 * up here.
 */
#include "OrlixAITruncation.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	FString NodeBlock(const FString& Name)
	{
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"%s\"\n   NodePosX=0\nEnd Object\n"), *Name);
	}

	// Names run from Node_0 upwards. Up to ten blocks each has a single digit, so no name is the
	// start of another and the Contains checks stay unambiguous.
	FString Blocks(int32 Count)
	{
		FString Text;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Text += NodeBlock(FString::Printf(TEXT("Node_%d"), Index));
		}
		return Text;
	}
}

TEST(TruncationTest, SplitKeepsWholeTopLevelBlocksOnly)
{
	const FString Text = FString(TEXT("preamble\n")) + NodeBlock(TEXT("Node_0")) + TEXT("between\r\n\r\n")
		+ TEXT("Begin Object Name=\"Outer\"\n  Begin Object Name=\"Inner\"\n  End Object\nEnd Object\n") + TEXT("tail text");
	const TArray<FString> Split = FOrlixAITruncation::SplitT3DIntoNodeBlocks(Text);
	// The preamble yields no item, the nested pair counts once under its outer block, and the text
	// after the last block becomes an item of its own.
	ASSERT_EQ(Split.Num(), 3);
	EXPECT_EQ(Split[0], NodeBlock(TEXT("Node_0")));
	EXPECT_TRUE(Split[1].Contains(TEXT("Inner")) && Split[1].Contains(TEXT("Outer")));
	EXPECT_EQ(Split[2], FString(TEXT("tail text\n")));
	EXPECT_EQ(FOrlixAITruncation::SplitT3DIntoNodeBlocks(FString()).Num(), 0);
}

TEST(TruncationTest, StrayEndObjectDoesNotMergeLaterBlocks)
{
	// If the unmatched end took a nesting depth to -1, the next Begin would only bring it back to
	// 0 and Node_0 would not close at its own end.
	const FString Text = FString(TEXT("End Object\n")) + Blocks(2);
	const TArray<FString> Split = FOrlixAITruncation::SplitT3DIntoNodeBlocks(Text);
	ASSERT_EQ(Split.Num(), 2);
	EXPECT_TRUE(Split[0].Contains(TEXT("Node_0")) && !Split[0].Contains(TEXT("Node_1")));
	EXPECT_TRUE(Split[1].Contains(TEXT("Node_1")));
}

TEST(TruncationTest, T3DCutsAtWholeBlocksWithFooter)
{
	FString FiveBlocks;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		FString Block = NodeBlock(FString::Printf(TEXT("Node_%d"), Index));
		// The last 12 characters are the line break before End Object and that line itself, so the
		// padding lengthens the NodePosX line and leaves both markers intact: 101 characters plus
		// 28 make 129.
		Block.InsertAt(Block.Len() - 12, FString::ChrN(129 - Block.Len(), 'x'));
		ASSERT_EQ(Block.Len(), 129);
		FiveBlocks += Block;
	}
	const FTruncationResult Cut = FOrlixAITruncation::TruncateT3DByNodeBoundary(FiveBlocks, 250);
	EXPECT_EQ(Cut.TotalItems, 5);
	EXPECT_EQ(Cut.IncludedItems, 1);
	EXPECT_EQ(Cut.OmittedItems, 4);
	EXPECT_TRUE(Cut.Text.StartsWith(TEXT("Begin Object")));
	EXPECT_TRUE(Cut.Text.EndsWith(TEXT("End Object\n\n[truncated: 4 more nodes]\n")));

	// Blocks never written after a text already past the budget are counted as the ones the cut left out.
	const FString ThreeBlocks = FiveBlocks.Left(3 * 129);
	for (const int32 Budget : {250, 300, 380})
	{
		const FTruncationResult Written = FOrlixAITruncation::TruncateT3DByNodeBoundary(FiveBlocks, Budget);
		// The last argument adds the two unwritten blocks to the total, 3 + 2 = 5. The three given
		// ones take 387 characters, more than the largest budget of 380, so the cut falls within
		// them in each round.
		const FTruncationResult Counted = FOrlixAITruncation::TruncateT3DByNodeBoundary(ThreeBlocks, Budget, 2);
		EXPECT_EQ(Counted.Text, Written.Text) << Budget;
		EXPECT_EQ(Counted.TotalItems, 5) << Budget;
		EXPECT_EQ(Counted.OmittedItems, Written.OmittedItems) << Budget;
	}

	const FTruncationResult Whole = FOrlixAITruncation::TruncateT3DByNodeBoundary(NodeBlock(TEXT("Node_0")), 10000);
	EXPECT_EQ(Whole.Text, NodeBlock(TEXT("Node_0")));
	EXPECT_EQ(Whole.OmittedItems, 0);
	EXPECT_EQ(Whole.IncludedItems, Whole.TotalItems);

	const FTruncationResult Oversized = FOrlixAITruncation::TruncateT3DByNodeBoundary(NodeBlock(TEXT("Node_0")), 10);
	// The first block is kept even when it alone exceeds the budget, here 101 characters against
	// 10.
	EXPECT_EQ(Oversized.Text, NodeBlock(TEXT("Node_0")));
	EXPECT_EQ(Oversized.IncludedItems, 1);
}

TEST(TruncationTest, DescriptionCutsAtWholeChainsAndKeepsNodeSection)
{
	const FString Header = TEXT("## BP_Test / EventGraph\n\n");
	const FString Flow = TEXT("### Execution Flow\n\n"
		"Event BeginPlay -> PrintString\n\n"
		"Event Tick -> SetActorLocation\n\n"
		"Custom Event -> Delay -> PrintString\n\n");
	const FString Nodes = TEXT("### Nodes (10 total)\n- K2Node_Event_0\n- K2Node_CallFunction_0\n- more...\n");
	const FString Description = Header + Flow + Nodes;
	// The description has 219 characters. Two chains with the header and node section make 181,
	// but a 38-character footer would bring that back to 219, so one chain stays and the result is
	// 187.
	const FTruncationResult Cut = FOrlixAITruncation::TruncateDescribeByChain(Description, 200);
	EXPECT_EQ(Cut.TotalItems, 3);
	EXPECT_EQ(Cut.IncludedItems, 1);
	EXPECT_EQ(Cut.OmittedItems, 2);
	EXPECT_EQ(Cut.Text, Header + TEXT("### Execution Flow\n\nEvent BeginPlay -> PrintString\n\n[truncated: 2 more execution chains]\n\n") + Nodes);

	const FTruncationResult Whole = FOrlixAITruncation::TruncateDescribeByChain(Description, 100000);
	EXPECT_EQ(Whole.Text, Description);
	// Text that fits comes back as a single item; its three chains are not counted.
	EXPECT_EQ(Whole.TotalItems, 1);
}

TEST(TruncationTest, PagesNameTheNextOffset)
{
	const FString Ten = Blocks(10);
	struct FCase
	{
		int32 Offset;
		int32 Limit;
		int32 Included;
		const TCHAR* FirstShown;
		const TCHAR* Footer;
		const char* Why;
	};
	const FCase Cases[] = {
		{0, 3, 3, TEXT("Node_0"), TEXT("\n[showing nodes 0-2 of 10, use offset=3 to see more]\n"), "first page"},
		{3, 3, 3, TEXT("Node_3"), TEXT("\n[showing nodes 3-5 of 10, use offset=6 to see more]\n"), "middle page"},
		{9, 3, 1, TEXT("Node_9"), nullptr, "last page has no footer"},
		{10, 3, 0, nullptr, nullptr, "past the end is empty"},
		{MAX_int32, MAX_int32, 0, nullptr, nullptr, "offset plus limit beyond int32 saturates"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FTruncationResult Page = FOrlixAITruncation::PaginateT3DNodes(Ten, Case.Offset, Case.Limit);
		EXPECT_EQ(Page.TotalItems, 10);
		EXPECT_EQ(Page.IncludedItems, Case.Included);
		// Omitted covers the nodes before the page as well as those after it: offset 9 shows one
		// and omits nine.
		EXPECT_EQ(Page.OmittedItems, 10 - Case.Included);
		if (Case.FirstShown)
		{
			EXPECT_TRUE(Page.Text.StartsWith(NodeBlock(Case.FirstShown)));
		}
		else
		{
			EXPECT_TRUE(Page.Text.IsEmpty());
		}
		if (Case.Footer)
		{
			EXPECT_TRUE(Page.Text.EndsWith(Case.Footer));
		}
		else
		{
			EXPECT_FALSE(Page.Text.Contains(TEXT("[showing")));
		}
	}
	EXPECT_FALSE(FOrlixAITruncation::PaginateT3DNodes(Ten, 0, 3).Text.Contains(TEXT("Node_3")));
}
