/*
 * Builds a root geometry, one with no parent, from a size and a layout transform.
 */
#include "Layout/Geometry.h"

FGeometry FGeometry::MakeRoot(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayoutTransform)
{
	// With no render transform given, the root renders exactly where layout places it.
	return MakeRoot(InLocalSize, InLayoutTransform, FSlateRenderTransform(InLayoutTransform));
}

FGeometry FGeometry::MakeRoot(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayoutTransform, const FSlateRenderTransform& InRenderTransform)
{
	FGeometry Geometry;
	Geometry.Size = InLocalSize;
	// Scale and position repeat what the layout transform holds, so all three must change
	// together.
	Geometry.Scale = InLayoutTransform.GetScale();
	Geometry.AbsolutePosition = InLayoutTransform.GetTranslation();
	Geometry.AccumulatedLayoutTransform = InLayoutTransform;
	Geometry.AccumulatedRenderTransform = InRenderTransform;
	return Geometry;
}
