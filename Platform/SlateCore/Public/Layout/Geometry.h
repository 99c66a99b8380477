#pragma once

#include "CoreMinimal.h"
#include "Layout/PaintGeometry.h"
#include "Rendering/SlateLayoutTransform.h"
#include "Rendering/SlateRenderTransform.h"
#include "Types/SlateVector2.h"

/**
 * The space a widget is given: its local size and how its local space maps to the window, for layout (scale and
 * offset) and for drawing (the render transform on top).
 */
struct FGeometry
{
	FGeometry() = default;
	/** A geometry of that local size at the window's origin, unscaled. */
	explicit FGeometry(const FVector2D& InLocalSize) : Size(InLocalSize) {}

	/** A top-level geometry: a window's, or a test's. */
	SLATECORE_API static FGeometry MakeRoot(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayoutTransform);
	SLATECORE_API static FGeometry MakeRoot(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayoutTransform, const FSlateRenderTransform& InRenderTransform);

	/** The local size, in the single precision Slate keeps sizes in. */
	UE::Slate::FDeprecateVector2DResult GetLocalSize() const
	{
		return UE::Slate::FDeprecateVector2DResult(static_cast<float>(Size.X), static_cast<float>(Size.Y));
	}
	FVector2D GetAbsolutePosition() const { return AccumulatedLayoutTransform.GetTranslation(); }
	FVector2D GetAbsoluteSize() const { return AccumulatedLayoutTransform.TransformVector(Size); }
	const FSlateLayoutTransform& GetAccumulatedLayoutTransform() const { return AccumulatedLayoutTransform; }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }

	/** The whole geometry as a paint geometry. */
	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(AccumulatedLayoutTransform, AccumulatedRenderTransform, Size); }
	/** A box of InLocalSize placed by InLayoutTransform in this geometry's local space, keeping its scale and render transform. */
	FPaintGeometry ToPaintGeometry(const UE::Slate::FDeprecateVector2DParameter& InLocalSize, const FSlateLayoutTransform& InLayoutTransform) const
	{
		return FPaintGeometry(Concatenate(InLayoutTransform, AccumulatedLayoutTransform), Concatenate(InLayoutTransform, AccumulatedRenderTransform),
			FVector2D(InLocalSize.X, InLocalSize.Y));
	}

	/** The local size. */
	FVector2D Size;
	/** The accumulated scale. */
	float Scale = 1.0f;
	/** The position of the top-left corner in window space. */
	FVector2D AbsolutePosition;

private:
	FSlateLayoutTransform AccumulatedLayoutTransform;
	FSlateRenderTransform AccumulatedRenderTransform;
};
