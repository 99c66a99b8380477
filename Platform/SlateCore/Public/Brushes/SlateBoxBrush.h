#pragma once

#include "Styling/SlateBrush.h"

/** A brush drawn as a box from an image file: its margins keep their size, the middle stretches. */
struct FSlateBoxBrush : public FSlateBrush
{
	FSlateBoxBrush(const FName& InImageName, const FMargin& InMargin, const FLinearColor& InColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f),
		ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Box, InImageName, FVector2D(32.0, 32.0), InColorAndOpacity, ESlateBrushTileType::NoTile, InImageType)
	{
		Margin = InMargin;
	}
	FSlateBoxBrush(const FString& InImageName, const FMargin& InMargin, const FLinearColor& InColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f),
		ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateBoxBrush(FName(InImageName), InMargin, InColorAndOpacity, InImageType)
	{
	}
};
