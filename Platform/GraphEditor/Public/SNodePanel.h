#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** The panel of a graph editor that lays out and draws node widgets. Headless: only its node base is used. */
class GRAPHEDITOR_API SNodePanel : public SCompoundWidget
{
public:
	/** Base of every node widget in a node panel. */
	class SNode : public SCompoundWidget
	{
	public:
		/** Draws the node's body over the allotted geometry on LayerId and returns the highest layer used. */
		GRAPHEDITOR_API int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
			FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	};
};
