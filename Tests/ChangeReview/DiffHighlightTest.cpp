/*
 * Checks which nodes the diff node factory takes over and what the widget it makes paints. The
 * tests write node GUIDs into a session's FDiffState by hand, call SyncFactoryWithDiffState to
 * carry them into the factory's own sets, and create widgets from the factory directly or through
 * the editor's FNodeFactory. The factory answers from its sets, so a sync must follow a change of
 * the state or of the current session before it shows. Painting goes into an element list, from
 * which layers, brushes, tint and placement are read back.
 */
#include "DoorReviewFixture.h"

#include "EdGraphUtilities.h"
#include "Input/HittestGrid.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_MacroInstance.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "NodeFactory.h"
#include "Rendering/DrawElements.h"
#include "RunControl/OrlixAIDiffNodeFactory.h"
#include "SGraphNode.h"
#include "StringPrinters.h"
#include "Styling/AppStyle.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"

// Nodes of a pending review glow in the graph editors: which nodes get the diff widget, and what it draws.
namespace
{
	class DiffHighlightTest : public FDoorReviewTest
	{
	protected:
		/** Paints Widget on layer 10 over Geometry; the elements it recorded and the layer it returned. */
		int32 Paint(const SGraphNode& Widget, const FGeometry& Geometry, FSlateWindowElementList& OutElements) const
		{
			FHittestGrid Grid;
			const FPaintArgs Args(nullptr, Grid, FVector2D(0.0, 0.0), 0.0, 0.0f);
			// The call goes through the base class; OnPaint is virtual, so the diff widget's own
			// version still runs.
			const SNodePanel::SNode& Node = Widget;
			// The clipping rectangle holds every case used here: 400 units at scale 2 from x = 100
			// end at 900, and a glow margin of 14 adds 28, which gives 928.
			return Node.OnPaint(Args, Geometry, FSlateRect(0.f, 0.f, 1000.f, 1000.f), OutElements, 10, FWidgetStyle(), true);
		}

		/** The glow's tint when the factory gives Node a diff widget; unset when it leaves the node to the editor. */
		TOptional<FLinearColor> GlowOf(UEdGraphNode* Node) const
		{
			const TSharedPtr<SGraphNode> Widget = Module().DiffNodeFactory->CreateNode(Node);
			if (!Widget)
			{
				return {};
			}
			EXPECT_EQ(Widget->GetType(), FName(TEXT("SGraphNodeK2Diff")));
			EXPECT_EQ(Widget->GetNodeObj(), Node);
			FSlateWindowElementList Elements;
			Paint(*Widget, FGeometry::MakeRoot(FVector2D(200.0, 100.0), FSlateLayoutTransform()), Elements);
			// The glow is recorded first, so element 0 is the glow and not the node's body. This
			// holds because the 200 by 100 geometry is large enough to get one.
			return Elements.GetUncachedDrawElements()[0].GetTint();
		}
	};

	// A null Expected means that no glow is wanted and matches only an unset Actual. Colours must
	// be exactly equal.
	bool SameColor(const TOptional<FLinearColor>& Actual, const FLinearColor* Expected)
	{
		return Expected ? Actual.IsSet() && Actual.GetValue() == *Expected : !Actual.IsSet();
	}
}

TEST_F(DiffHighlightTest, OnlyListedBlueprintNodesThatAreNotEventsOrTunnelsGetTheGlow)
{
	UEdGraphNode* Print = FindDoorNode(TEXT("K2Node_CallFunction_1"));
	UEdGraphNode* Branch = FindDoorNode(TEXT("K2Node_IfThenElse_0"));
	UEdGraphNode* Getter = FindDoorNode(TEXT("K2Node_VariableGet_1"));
	UEdGraphNode* BeginPlay = FindDoorNode(TEXT("K2Node_Event_0"));
	UEdGraphNode* CustomEvent = AddDoorNode(UK2Node_CustomEvent::StaticClass());
	UEdGraphNode* Macro = AddDoorNode(UK2Node_MacroInstance::StaticClass());
	UEdGraphNode* NotK2 = NewObject<UEdGraphNode>(DoorGraph());
	ASSERT_TRUE(Print && Branch && Getter && BeginPlay);

	Module().CurrentSessionId = TEXT("s1");
	for (UEdGraphNode* Node : {Print, Branch, Getter, BeginPlay, CustomEvent, Macro, NotK2})
	{
		SCOPED_TRACE("nothing pending");
		EXPECT_FALSE(GlowOf(Node).IsSet());
	}

	// FString keys in a map are compared without regard to letter case, so the state stored as
	// "S1" belongs to the current session "s1".
	FOrlixAIModule::FDiffState& State = Module().DiffStates.Add(TEXT("S1"));
	State.bHasPendingDiff = true;
	// The events, the macro and the plain node are listed on purpose: when they get no glow, it is
	// because of their type and not because they are missing from the sets.
	State.AddedNodeGuids = {Print->NodeGuid, CustomEvent->NodeGuid, Macro->NodeGuid, NotK2->NodeGuid, Getter->NodeGuid};
	State.ModifiedNodeGuids = {Branch->NodeGuid, BeginPlay->NodeGuid, Getter->NodeGuid};
	Module().SyncFactoryWithDiffState();
	// Local copies give the table something to point at, which leaves null free to mean no glow.
	const FLinearColor Added = SGraphNodeK2Diff::AddedColor;
	const FLinearColor Modified = SGraphNodeK2Diff::ModifiedColor;
	const struct
	{
		UEdGraphNode* Node;
		const FLinearColor* Glow;
		const char* Why;
	} Cases[] = {
		{Print, &Added, "an added function call glows violet"},
		{Branch, &Modified, "a modified node glows in the lighter colour"},
		{Getter, &Added, "a node in both sets is drawn as added"},
		{BeginPlay, nullptr, "events keep the ordinary widget even when listed"},
		{CustomEvent, nullptr, "custom events are events"},
		{Macro, nullptr, "macro instances are tunnels"},
		{NotK2, nullptr, "only Blueprint (K2) nodes get the widget"},
		{FindDoorNode(TEXT("K2Node_Event_1")), nullptr, "not listed"},
		{nullptr, nullptr, "no node"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_TRUE(SameColor(GlowOf(Case.Node), Case.Glow));
	}

	// A re-appliable state, and no current session, leave the sets empty again.
	State.bHasPendingDiff = false;
	State.bCanReapply = true;
	Module().SyncFactoryWithDiffState();
	EXPECT_FALSE(GlowOf(Print).IsSet());
	// The review is pending again with its lists untouched, so only the missing session can leave
	// the sets empty.
	State.bHasPendingDiff = true;
	Module().CurrentSessionId.Reset();
	Module().SyncFactoryWithDiffState();
	EXPECT_FALSE(GlowOf(Print).IsSet());
}

TEST_F(DiffHighlightTest, TheEditorAsksTheFactoryThatStartUpRegistered)
{
	UEdGraphNode* Print = FindDoorNode(TEXT("K2Node_CallFunction_1"));
	Module().CurrentSessionId = TEXT("s1");
	FOrlixAIModule::FDiffState& State = Module().DiffStates.Add(TEXT("s1"));
	State.bHasPendingDiff = true;
	State.ModifiedNodeGuids = {Print->NodeGuid};
	// FNodeFactory asks the registered factories first and builds a widget itself when none of
	// them answers, so an ordinary type here means that the diff factory declined.
	EXPECT_EQ(FNodeFactory::CreateNodeWidget(Print)->GetType(), FName(TEXT("SGraphNode"))) << "the sets follow the state only at a sync";
	Module().SyncFactoryWithDiffState();
	EXPECT_EQ(FNodeFactory::CreateNodeWidget(Print)->GetType(), FName(TEXT("SGraphNodeK2Diff")));
	EXPECT_EQ(FNodeFactory::CreateNodeWidget(FindDoorNode(TEXT("K2Node_IfThenElse_0")))->GetType(), FName(TEXT("SGraphNode"))) << "the editor's own widget";
}

TEST_F(DiffHighlightTest, TheGlowIsABoxGrownByTheMarginBeneathTheNode)
{
	UEdGraphNode* Print = FindDoorNode(TEXT("K2Node_CallFunction_1"));
	Module().CurrentSessionId = TEXT("s1");
	FOrlixAIModule::FDiffState& State = Module().DiffStates.Add(TEXT("s1"));
	State.bHasPendingDiff = true;
	State.AddedNodeGuids = {Print->NodeGuid};
	Module().SyncFactoryWithDiffState();
	// One widget is painted at every size below, so the margin has to follow the geometry of each
	// paint.
	const TSharedPtr<SGraphNode> Widget = Module().DiffNodeFactory->CreateNode(Print);
	ASSERT_TRUE(Widget);

	// Worked margins: 0.03 x 100 + 4 = 7; 0.03 x 400 + 4 = 16, cut to 14; 0.03 x 20 + 4 = 4.6,
	// raised to 6. A Margin of 0 in the table stands for no glow at all, and a side of exactly 1
	// already counts as too small.
	const struct
	{
		FVector2D Size;
		double Margin;
		const char* Why;
	} Cases[] = {
		{{200.0, 100.0}, 7.0, "3% of the smaller side plus 4"},
		{{400.0, 400.0}, 14.0, "capped at 14"},
		{{20.0, 20.0}, 6.0, "at least 6"},
		{{1.0, 300.0}, 0.0, "one unit wide: no glow"},
		{{300.0, 0.5}, 0.0, "less than a unit high: no glow"},
	};
	// Scaled by 2 and placed at (100, 50): the glow keeps the geometry's scale and transform.
	const FSlateLayoutTransform Layout(2.0f, FVector2D(100.0, 50.0));
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FSlateWindowElementList Elements;
		const int32 Layer = Paint(*Widget, FGeometry::MakeRoot(Case.Size, Layout), Elements);
		EXPECT_EQ(Layer, 11) << "the node is painted one layer up";
		const TArray<FSlateDrawElement>& Drawn = Elements.GetUncachedDrawElements();
		const bool bGlows = Case.Margin > 0.0;
		// Without a glow the body is the only element. The test stops on a wrong count because the
		// elements are indexed below.
		ASSERT_EQ(Drawn.Num(), bGlows ? 2 : 1);
		const FSlateDrawElement& Body = Drawn.Last();
		EXPECT_EQ(Body.GetLayer(), 11);
		EXPECT_EQ(Body.GetBrush(), FAppStyle::GetBrush(TEXT("Graph.Node.Body")));
		if (!bGlows)
		{
			continue;
		}
		const FSlateDrawElement& Glow = Drawn[0];
		EXPECT_EQ(Glow.GetLayer(), 10);
		EXPECT_EQ(Glow.GetBrush(), FAppStyle::GetBrush(TEXT("Graph.Node.DiffHighlight")));
		// An unknown brush name gives the default brush, so the comparison above would also hold
		// if the style lacked this one.
		EXPECT_NE(Glow.GetBrush(), FAppStyle::Get().GetDefaultBrush()) << "the editor style has the brush";
		EXPECT_EQ(Glow.GetDrawEffects(), ESlateDrawEffect::None);
		EXPECT_EQ(Glow.GetTint(), SGraphNodeK2Diff::AddedColor);
		EXPECT_DOUBLE_EQ(SGraphNodeK2Diff::GetHighlightMargin(Case.Size), Case.Margin);
		// The size is in local units, before scaling, and grows on both sides: 200 by 100 with
		// margin 7 becomes 214 by 114.
		EXPECT_TRUE(Glow.GetLocalSize().Equals(Case.Size + FVector2D(2.0 * Case.Margin, 2.0 * Case.Margin)));
		EXPECT_FLOAT_EQ(Glow.GetScale(), 2.0f);
		// The position is in scaled units, so the margin counts double: with margin 7 the corner
		// moves from (100, 50) to (86, 36).
		EXPECT_TRUE(Glow.GetPosition().Equals(FVector2D(100.0 - 2.0 * Case.Margin, 50.0 - 2.0 * Case.Margin), 1e-4));
		// The render transform has to carry the same offset as the layout position, or the two
		// would place the glow differently.
		EXPECT_TRUE(Glow.GetRenderTransform().TransformPoint(FVector2D(0.0, 0.0)).Equals(Glow.GetPosition(), 1e-4));
	}
}

// The fallback is a real brush and not null, so a missing brush shows only by comparison with the
// default, as the glow test does.
TEST(AppStyleTest, UnknownBrushNamesGiveTheDefaultBrush)
{
	EXPECT_EQ(FAppStyle::GetBrush(TEXT("Graph.Node.NoSuchBrush")), FAppStyle::Get().GetDefaultBrush());
}
