#pragma once

#include "CoreMinimal.h"
#include "EdGraphUtilities.h"
#include "KismetNodes/SGraphNodeK2Default.h"
#include "Misc/Guid.h"

class UEdGraphNode;
class UK2Node;

/**
 * The node widget of a K2 node that a pending change review lists: the ordinary node with a coloured glow
 * drawn one layer beneath it.
 */
class SGraphNodeK2Diff : public SGraphNodeK2Default
{
public:
	SLATE_BEGIN_ARGS(SGraphNodeK2Diff) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, UK2Node* InNode, const FLinearColor& InHighlightColor);

	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

	/** The glow's margin around a node of that local size: 3% of its smaller side plus 4, kept within 6 to 14. */
	static double GetHighlightMargin(const FVector2D& LocalSize);

	/** Glow of a node the review lists as added. */
	static const FLinearColor AddedColor;
	/** Glow of a node whose input pin defaults the review lists as changed. */
	static const FLinearColor ModifiedColor;

private:
	FLinearColor HighlightColor;
};

/**
 * Answers the graph editors' request for a node widget with SGraphNodeK2Diff for the K2 nodes a pending review
 * lists (matched by GUID in any graph), and with nothing for every other node, which the editor's own factories
 * then build. The module fills the two sets (SyncFactoryWithDiffState); game thread only.
 */
class FOrlixAIDiffNodeFactory : public FGraphPanelNodeFactory
{
public:
	virtual ~FOrlixAIDiffNodeFactory() override = default;
	virtual TSharedPtr<SGraphNode> CreateNode(UEdGraphNode* Node) const override;

	/** Events, tunnels and composites (and their subclasses): a review lists them but never marks or highlights them. */
	static bool IsNeverMarked(const UEdGraphNode* Node);

	TSet<FGuid> AddedNodeGuids;
	TSet<FGuid> ModifiedNodeGuids;
};
