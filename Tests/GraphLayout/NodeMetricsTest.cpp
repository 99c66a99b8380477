/*
 * Checks the estimates that placement builds on: node sizes, pin heights, grid snapping, the
 * choice of profile and the limits of node rectangles. The table tests run their cases through one
 * estimator and add a trace that names the failing case. Expected values are written out as
 * numbers, so a change to a row height, base width or grid step in the layout has to be carried
 * into these tables. Nodes are built through FLayoutTestGraph, whose pin counts and titles decide
 * the sizes.
 */
#include "LayoutTestGraph.h"
#include "OrlixAILayout.h"
#include "StringPrinters.h"

#include "Animation/AnimNodeBase.h"
#include "AnimationGraphSchema.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Knot.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include <gtest/gtest.h>

namespace
{
	class NodeMetricsTest : public testing::Test
	{
	protected:
		FLayoutTestGraph Test;
		// Its initializer uses Test, so Test must stay declared above it. Each test gets a new
		// fixture and with it a fresh project and graph.
		UEdGraph* Graph = Test.NewGraph(TEXT("Metrics"));
	};
}

// The side with more shown pins sets the height of a plain node, 36 + 24 per row with at least one
// row: 1, 2 and 6 rows give 60, 84 and 180.
TEST_F(NodeMetricsTest, SizesFollowPinRowsCommentsKnotsAndTitles)
{
	UEdGraphNode* Six = FLayoutTestGraph::AddPlain(Graph, TEXT("Six"), 6, 6);
	UEdGraphNode* Hidden = FLayoutTestGraph::AddPlain(Graph, TEXT("Hidden"), 3, 1);
	// Leaves two shown inputs against one output, so the input side decides and the node has two
	// rows.
	FLayoutTestGraph::Input(Hidden, 1)->bHidden = true;
	UEdGraphNode* Knot = nullptr;
	{
		FGraphNodeCreator<UK2Node_Knot> Creator(*Graph);
		Knot = Creator.CreateNode(false);
		Creator.Finalize();
	}
	UK2Node_CustomEvent* Event = FLayoutTestGraph::AddCustomEvent(Graph, TEXT("Open"));
	UK2Node_CustomEvent* LongEvent = FLayoutTestGraph::AddCustomEvent(Graph, TEXT("OpenTheDoorNow_Fast"));
	UK2Node_CallFunction* Print = FLayoutTestGraph::AddPrintString(Graph);
	UK2Node_IfThenElse* Branch = nullptr;
	{
		FGraphNodeCreator<UK2Node_IfThenElse> Creator(*Graph);
		Branch = Creator.CreateNode(false);
		Creator.Finalize();
	}
	// Both pointers are dereferenced after the table, so a failed spawn has to end the test here.
	ASSERT_NE(Event, nullptr);
	ASSERT_NE(Print, nullptr);

	struct FCase
	{
		const UEdGraphNode* Node;
		int32 Width;
		int32 Height;
		const char* Why;
	};
	// Width is the larger of a base for the kind of node and what the title needs. "Open" with its
	// 13-character suffix needs 216, less than the event base of 250, while the 19-character name
	// needs 336 and wins.
	const FCase Cases[] = {
		{nullptr, 220, 74, "a null node has the fixed estimate"},
		{FLayoutTestGraph::AddPlain(Graph, TEXT("TwoTwo"), 2, 2), 220, 84, "two pin rows on each side, short title"},
		{FLayoutTestGraph::AddPlain(Graph, TEXT("OneOne"), 1, 1), 220, 60, "one pin row"},
		{Six, 220, 180, "six pin rows are taller"},
		{FLayoutTestGraph::AddPlain(Graph, TEXT("NoPins"), 0, 0), 220, 60, "a node without pins still has one row"},
		{Hidden, 220, 84, "a hidden pin adds no row: three inputs, one hidden"},
		{FLayoutTestGraph::AddComment(Graph, 0, 0, 50, 20), 100, 40, "a small comment grows to the minimum"},
		{FLayoutTestGraph::AddComment(Graph, 0, 0, 400, 300), 400, 300, "a large comment keeps its stored size"},
		{FLayoutTestGraph::AddComment(Graph, 0, 0, -5, 0), 100, 40, "a negative comment size counts as the minimum"},
		{Knot, 16, 16, "a reroute knot"},
		{Event, 250, 84, "an event's base width (8 * 17 + 80 is less); its outputs: then and the delegate"},
		{LongEvent, 336, 84, "a 32-character full title (name and \"\\nCustom Event\"): 8 * 32 + 80"},
		{Branch, 200, 84, "a branch's base width, two output rows"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FNodeSize Size = FOrlixAILayout::EstimateNodeSize(Case.Node);
		EXPECT_EQ(Size.Width, Case.Width);
		EXPECT_EQ(Size.Height, Case.Height);
	}

	// The title rule: 8 per character + 80 once a title is longer than 10 characters, capped at 400.
	const int32 PrintTitle = Print->GetNodeTitle(ENodeTitleType::FullTitle).ToString().Len();
	// The title length is read from the node, so the check does not depend on the engine's
	// wording. A title of 12 characters would need 8 * 12 + 80 = 176 and stay at the base of 220.
	EXPECT_EQ(FOrlixAILayout::EstimateNodeSize(Print).Width, FMath::Min(FMath::Max(220, PrintTitle > 10 ? 8 * PrintTitle + 80 : 0), 400));
	// Name and suffix make 52 characters, which would need 8 * 52 + 80 = 496, so the cap decides
	// the width.
	Event->CustomFunctionName = FName(TEXT("A_Title_Of_Exactly_40_Characters_Long_X"));
	EXPECT_EQ(FOrlixAILayout::EstimateNodeSize(Event).Width, 400) << "long titles are capped";
}

// An offset is 38 plus 24 for each shown pin of the same direction ahead of the pin. A pin that is
// hidden or belongs to another node has no row of its own, so it goes after all the shown ones:
// two shown inputs give 38 + 48 = 86, and a node without pins gives 38.
TEST_F(NodeMetricsTest, PinRowsCountShownPinsOfTheSameDirection)
{
	UEdGraphNode* Node = FLayoutTestGraph::AddPlain(Graph, TEXT("Rows"), 3, 2);
	UEdGraphPin* HiddenInput = FLayoutTestGraph::Input(Node, 1);
	HiddenInput->bHidden = true;
	UEdGraphNode* Other = FLayoutTestGraph::AddPlain(Graph, TEXT("Other"), 1, 0);
	struct FCase
	{
		const UEdGraphNode* Node;
		const UEdGraphPin* Pin;
		float Offset;
		const char* Why;
	};
	const FCase Cases[] = {
		{Node, FLayoutTestGraph::Input(Node, 0), 38.0f, "first input"},
		{Node, FLayoutTestGraph::Output(Node, 0), 38.0f, "first output: directions count apart"},
		{Node, FLayoutTestGraph::Output(Node, 1), 62.0f, "second output"},
		{Node, FLayoutTestGraph::Input(Node, 2), 62.0f, "the hidden input before it takes no row"},
		{Node, HiddenInput, 86.0f, "a hidden pin sits below every shown pin of its direction"},
		{Node, FLayoutTestGraph::Input(Other, 0), 86.0f, "a pin of another node likewise"},
		{FLayoutTestGraph::AddPlain(Graph, TEXT("Bare"), 0, 0), FLayoutTestGraph::Input(Other, 0), 38.0f, "a node without pins"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_FLOAT_EQ(FOrlixAILayout::PinOffsetY(Case.Node, Case.Pin), Case.Offset);
	}
}

TEST(NodeMetrics, SnapToGridRoundsHalvesAwayFromZeroAndStaysInRange)
{
	// The grid step is 16: 1000 / 16 = 62.5 goes up to 63 * 16 = 1008, while 500 / 16 = 31.25 goes
	// down to 496. MAX_int32 would round up to 2147483648, which int32 cannot hold, so the largest
	// multiple that fits is expected. MIN_int32 is a multiple itself, and MIN_int32 + 9 is nearer
	// to the next one, 7 above it.
	const struct
	{
		int32 Value;
		int32 Snapped;
	} Cases[] = {
		{0, 0}, {7, 0}, {8, 16}, {23, 16}, {24, 32}, {-7, 0}, {-8, -16}, {-24, -32}, {1000, 1008}, {500, 496},
		{MAX_int32, 2147483632}, {MIN_int32, MIN_int32}, {MIN_int32 + 9, MIN_int32 + 16},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_EQ(FOrlixAILayout::SnapToGrid(Case.Value), Case.Snapped);
	}
}

TEST_F(NodeMetricsTest, ProfilesFollowTheSchemaAndDecideWhichPinsAreSpine)
{
	UEdGraph* NoSchema = Test.NewGraph(TEXT("NoSchema"), nullptr);
	UEdGraph* Anim = Test.NewGraph(TEXT("Anim"), UAnimationGraphSchema::StaticClass());
	UEdGraph* Material = Test.NewGraph(TEXT("Material"), UMaterialGraphSchema::StaticClass());
	// With no graph or no schema to go by, the K2 profile is the fallback.
	EXPECT_EQ(FOrlixAILayout::SelectProfile(static_cast<const UEdGraph*>(nullptr)), EGraphLayoutProfile::K2Exec);
	EXPECT_EQ(FOrlixAILayout::SelectProfile(NoSchema), EGraphLayoutProfile::K2Exec);
	EXPECT_EQ(FOrlixAILayout::SelectProfile(Graph), EGraphLayoutProfile::K2Exec);
	EXPECT_EQ(FOrlixAILayout::SelectProfile(Anim), EGraphLayoutProfile::AnimPose);
	EXPECT_EQ(FOrlixAILayout::SelectProfile(Material), EGraphLayoutProfile::MaterialData);
	EXPECT_TRUE(FOrlixAILayout::ProfileHasSpine(EGraphLayoutProfile::K2Exec));
	EXPECT_TRUE(FOrlixAILayout::ProfileHasSpine(EGraphLayoutProfile::AnimPose));
	EXPECT_FALSE(FOrlixAILayout::ProfileHasSpine(EGraphLayoutProfile::MaterialData));

	UEdGraphNode* Exec = FLayoutTestGraph::AddPlain(Graph, TEXT("Exec"), 1, 1);
	UEdGraphNode* Data = FLayoutTestGraph::AddPlain(Graph, TEXT("Data"), 2, 1, 0, 0, UEdGraphSchema_K2::PC_Int);
	// Made without pins because AddPlain sets only a pin category, while a pose pin also needs the
	// FPoseLink struct as its subcategory object.
	UEdGraphNode* Pose = FLayoutTestGraph::AddPlain(Anim, TEXT("Pose"), 0, 0);
	FEdGraphPinType PoseType;
	PoseType.PinCategory = UEdGraphSchema_K2::PC_Struct;
	PoseType.PinSubCategoryObject = FPoseLink::StaticStruct();
	UEdGraphPin* PoseOut = Pose->CreatePin(EGPD_Output, PoseType, TEXT("Pose"));
	const EGraphLayoutProfile Profiles[] = {EGraphLayoutProfile::K2Exec, EGraphLayoutProfile::AnimPose, EGraphLayoutProfile::MaterialData};
	const struct
	{
		const UEdGraphNode* Node;
		// Indexed like Profiles above, in the order K2Exec, AnimPose, MaterialData; the two arrays
		// must keep the same order and length.
		bool bSpine[3];
		const char* Why;
	} Cases[] = {
		{Exec, {true, false, false}, "execution pins are the spine of K2 graphs only"},
		{Data, {false, false, false}, "integer pins are never spine"},
		{Pose, {false, true, false}, "pose pins are the spine of animation graphs only"},
		{nullptr, {false, false, false}, "a null node"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			EXPECT_EQ(FOrlixAILayout::IsSpineNode(Case.Node, Profiles[Index]), Case.bSpine[Index]) << Index;
		}
	}
	EXPECT_TRUE(FOrlixAILayout::IsSpinePin(PoseOut, EGraphLayoutProfile::AnimPose));
	EXPECT_FALSE(FOrlixAILayout::IsSpinePin(PoseOut, EGraphLayoutProfile::K2Exec));
	EXPECT_FALSE(FOrlixAILayout::IsSpinePin(nullptr, EGraphLayoutProfile::K2Exec));
	EXPECT_TRUE(FOrlixAILayout::HasExecPins(Exec));
	EXPECT_FALSE(FOrlixAILayout::HasExecPins(Data));
	EXPECT_TRUE(FOrlixAILayout::IsCommentNode(FLayoutTestGraph::AddComment(Graph, 0, 0, 10, 10)));
	EXPECT_FALSE(FOrlixAILayout::IsCommentNode(Exec));
	EXPECT_EQ(FOrlixAILayout::CountVisiblePins(Data, EGPD_Input), 2);
	EXPECT_EQ(FOrlixAILayout::CountVisiblePins(nullptr, EGPD_Input), 0);
}

// A plain node with one row is 220 wide and 60 high, so its far edges would pass MAX_int32 by 210
// and 50. They have to stop at the limit, since a wrapped edge would be negative and spoil every
// overlap check, while the near edge keeps its value.
TEST_F(NodeMetricsTest, NodeRectsNearTheInt32LimitsAreClamped)
{
	UEdGraphNode* Far = FLayoutTestGraph::AddPlain(Graph, TEXT("Far"), 1, 1, MAX_int32 - 10, MAX_int32 - 10);
	const FOrlixAILayout::FRect Rect = FOrlixAILayout::NodeRect(Far);
	EXPECT_EQ(Rect.MinX, MAX_int32 - 10);
	EXPECT_EQ(Rect.MaxX, MAX_int32);
	EXPECT_EQ(Rect.MaxY, MAX_int32);
}
