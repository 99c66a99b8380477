// Highlighting of the nodes a pending change review lists, through a graph-panel node factory.

#include "RunControl/OrlixAIDiffNodeFactory.h"

#include "OrlixAIModule.h"

#include "K2Node.h"
#include "K2Node_Event.h"
#include "K2Node_Tunnel.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/AppStyle.h"

// Gives the graph nodes of a pending review a coloured glow. The module copies the active review's
// node GUIDs into the factory's two sets; when the editor asks for a node widget, the factory
// looks the GUID up there and answers with a glowing widget or null. The colour is fixed when the
// widget is built, so a change of the sets shows only once the graph rebuilds its widgets.
const FLinearColor SGraphNodeK2Diff::AddedColor(0.353f, 0.11f, 0.906f, 1.0f);
const FLinearColor SGraphNodeK2Diff::ModifiedColor(0.725f, 0.443f, 0.988f, 1.0f);

void SGraphNodeK2Diff::Construct(const FArguments& InArgs, UK2Node* InNode, const FLinearColor& InHighlightColor)
{
	HighlightColor = InHighlightColor;
	SGraphNodeK2Default::Construct(SGraphNodeK2Default::FArguments(), InNode);
}

double SGraphNodeK2Diff::GetHighlightMargin(const FVector2D& LocalSize)
{
	constexpr double MarginPerSize = 0.03;
	constexpr double MarginBase = 4.0;
	constexpr double MinMargin = 6.0;
	constexpr double MaxMargin = 14.0;
	// A 200 by 100 node gets 100 * 0.03 + 4 = 7. The lower limit applies up to a smaller side of
	// about 67, the upper from about 333.
	return FMath::Clamp(FMath::Min(LocalSize.X, LocalSize.Y) * MarginPerSize + MarginBase, MinMargin, MaxMargin);
}

int32 SGraphNodeK2Diff::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const FVector2D LocalSize = AllottedGeometry.GetLocalSize();
	if (LocalSize.X > 1.0 && LocalSize.Y > 1.0)
	{
		const FSlateBrush* GlowBrush = FAppStyle::GetBrush(TEXT("Graph.Node.DiffHighlight"));
		const double Margin = GetHighlightMargin(LocalSize);
		const FVector2D GlowSize(LocalSize.X + 2.0 * Margin, LocalSize.Y + 2.0 * Margin);
		// Growing by two margins and shifting back by one keeps the glow centred: with a margin of
		// 7, a 200 by 100 node gets a 214 by 114 box at (-7, -7).
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(GlowSize, FSlateLayoutTransform(FVector2D(-Margin, -Margin))),
			GlowBrush, ESlateDrawEffect::None, HighlightColor);
	}
	// The node goes one layer up, so the glow lies beneath it.
	return SNodePanel::SNode::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}

TSharedPtr<SGraphNode> FOrlixAIDiffNodeFactory::CreateNode(UEdGraphNode* Node) const
{
	// Every node of every open graph passes here: with nothing pending, answer before any class test.
	if (!Node || (AddedNodeGuids.IsEmpty() && ModifiedNodeGuids.IsEmpty()))
	{
		return nullptr;
	}
	UK2Node* K2Node = Cast<UK2Node>(Node);
	if (!K2Node || IsNeverMarked(K2Node))
	{
		return nullptr;
	}
	// Tested before the modified set, so a GUID in both gets the added colour.
	if (AddedNodeGuids.Contains(Node->NodeGuid))
	{
		return SNew(SGraphNodeK2Diff, K2Node, SGraphNodeK2Diff::AddedColor);
	}
	if (ModifiedNodeGuids.Contains(Node->NodeGuid))
	{
		return SNew(SGraphNodeK2Diff, K2Node, SGraphNodeK2Diff::ModifiedColor);
	}
	return nullptr;
}

bool FOrlixAIDiffNodeFactory::IsNeverMarked(const UEdGraphNode* Node)
{
	// Composite nodes are tunnels too.
	return Node && (Node->IsA<UK2Node_Event>() || Node->IsA<UK2Node_Tunnel>());
}

void FOrlixAIModule::SyncFactoryWithDiffState()
{
	if (!DiffNodeFactory)
	{
		return;
	}
	// Emptied before the state is looked at, so a resolved review or a session without one leaves
	// no old highlights behind.
	DiffNodeFactory->AddedNodeGuids.Reset();
	DiffNodeFactory->ModifiedNodeGuids.Reset();
	const FDiffState* State = GetActiveDiffState();
	if (State && State->bHasPendingDiff)
	{
		DiffNodeFactory->AddedNodeGuids.Append(State->AddedNodeGuids);
		DiffNodeFactory->ModifiedNodeGuids.Append(State->ModifiedNodeGuids);
	}
}
