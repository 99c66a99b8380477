/*
 * Paints a node's body as a single box with the app style's brush, tinted by the widget style
 * passed in; nothing goes above LayerId, so that layer is returned.
 */
#include "SNodePanel.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/AppStyle.h"
#include "Styling/WidgetStyle.h"

int32 SNodePanel::SNode::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), FAppStyle::GetBrush(TEXT("Graph.Node.Body")),
		ESlateDrawEffect::None, InWidgetStyle.GetColorAndOpacityTint());
	return LayerId;
}
