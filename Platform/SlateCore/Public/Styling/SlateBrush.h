#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"

namespace ESlateBrushDrawType
{
	enum Type { NoDrawType, Box, Border, Image, RoundedBox };
}

namespace ESlateBrushTileType
{
	enum Type { NoTile, Horizontal, Vertical, Both };
}

namespace ESlateBrushImageType
{
	enum Type { NoImage, FullColor, Linear, Vector };
}

/** How a widget part is drawn: an image resource (a file path), its size, tint and tiling. */
struct FSlateBrush
{
	SLATECORE_API FSlateBrush() = default;
	virtual ~FSlateBrush() = default;

	/** The image resource: for an image brush, the path of its image file. */
	const FName GetResourceName() const { return ResourceName; }
	const FVector2D& GetImageSize() const { return ImageSize; }
	ESlateBrushImageType::Type GetImageType() const { return ImageType; }

	FVector2D ImageSize = FVector2D(32.0, 32.0);
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	ESlateBrushTileType::Type Tiling = ESlateBrushTileType::NoTile;
	FSlateColor TintColor;
	/** For box and border brushes: the part of each edge that keeps its size when the brush stretches. */
	FMargin Margin;

protected:
	SLATECORE_API FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName InResourceName, const FVector2D& InImageSize,
		const FSlateColor& InTint, ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType)
		: ImageSize(InImageSize), DrawAs(InDrawType), Tiling(InTiling), TintColor(InTint), ResourceName(InResourceName), ImageType(InImageType)
	{
	}

	FName ResourceName;
	ESlateBrushImageType::Type ImageType = ESlateBrushImageType::NoImage;
};
