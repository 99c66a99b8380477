#pragma once

#include "CoreMinimal.h"
#include "Rendering/SlateLayoutTransform.h"
#include "Rendering/SlateRenderTransform.h"

/** Where a draw element goes in window space: its position and size after scaling, its scale and its render transform. */
struct SLATECORE_API FPaintGeometry
{
	FPaintGeometry() = default;
	FPaintGeometry(const FSlateLayoutTransform& InLayoutTransform, const FSlateRenderTransform& InRenderTransform, const FVector2D& InLocalSize)
		: DrawPosition(InLayoutTransform.GetTranslation()), DrawSize(InLocalSize * InLayoutTransform.GetScale()), DrawScale(InLayoutTransform.GetScale()),
		  LocalSize(InLocalSize), AccumulatedRenderTransform(InRenderTransform)
	{
	}

	FVector2D DrawPosition;
	FVector2D DrawSize;
	float DrawScale = 1.0f;

	const FVector2D& GetLocalSize() const { return LocalSize; }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }

private:
	FVector2D LocalSize;
	FSlateRenderTransform AccumulatedRenderTransform;
};
