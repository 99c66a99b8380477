/*
 * Describes an image brush by name, size, tint and tiling, passing everything on to FSlateBrush.
 */
#pragma once

#include "Styling/SlateBrush.h"
#include "Types/SlateVector2.h"

/** A brush drawn from an image file. */
struct FSlateImageBrush : public FSlateBrush
{
	/* The size is given by the caller and not read from the image, so "Old/White" with 16 by 16 is
	   a 16 by 16 brush whatever the file's dimensions. By default it has a white tint, which
	   leaves the colours unchanged, and does not tile. */
	FSlateImageBrush(const FName& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
		const FLinearColor& InTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, InImageName, FVector2D(InImageSize.X, InImageSize.Y), InTint, InTiling, InImageType)
	{
	}
	/* Turns the string into a name and delegates, so both constructors give the same brush. */
	FSlateImageBrush(const FString& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
		const FLinearColor& InTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateImageBrush(FName(InImageName), InImageSize, InTint, InTiling, InImageType)
	{
	}
};
