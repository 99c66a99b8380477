#pragma once

#include "CoreMinimal.h"
#include "Rendering/SlateLayoutTransform.h"
#include "Rendering/SlateRenderTransform.h"

/**
 * Where a draw element goes in window space: its position, its scale, its size before scaling and its render transform.
 * The size after scaling, which the engine keeps for older constructors, is not kept: nothing here can read it.
 */
struct FPaintGeometry
{
	FPaintGeometry() = default;
	FPaintGeometry(const FSlateLayoutTransform& InLayoutTransform, const FSlateRenderTransform& InRenderTransform, const FVector2D& InLocalSize)
		: DrawPosition(InLayoutTransform.GetTranslation()), DrawScale(InLayoutTransform.GetScale()),
		  LocalSize(InLocalSize), AccumulatedRenderTransform(InRenderTransform)
	{
	}

	FVector2D DrawPosition;
	float DrawScale = 1.0f;

	const FVector2D& GetLocalSize() const { return LocalSize; }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }

private:
	FVector2D LocalSize;
	FSlateRenderTransform AccumulatedRenderTransform;
};
