#include "Rendering/DrawElements.h"

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
	ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	FSlateDrawElement& Element = ElementList.AddUninitialized();
	Element.ElementType = EElementType::ET_Box;
	Element.Layer = static_cast<int32>(InLayer);
	Element.Position = PaintGeometry.DrawPosition;
	// The geometry keeps its draw size to itself; in layout space that is the local size at the draw scale.
	Element.Size = PaintGeometry.GetLocalSize() * PaintGeometry.DrawScale;
	Element.LocalSize = PaintGeometry.GetLocalSize();
	Element.Scale = PaintGeometry.DrawScale;
	Element.RenderTransform = PaintGeometry.GetAccumulatedRenderTransform();
	Element.Brush = InBrush;
	Element.DrawEffects = InDrawEffects;
	Element.Tint = InTint;
}
