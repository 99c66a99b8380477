#pragma once

#include "CoreMinimal.h"
#include "Layout/PaintGeometry.h"
#include "Rendering/RenderingCommon.h"

struct FSlateBrush;
class FSlateWindowElementList;

/**
 * One thing to draw: a box of a brush, tinted, on a layer, where its paint geometry puts it. Headless: elements
 * are only recorded in their list, in the order they were made.
 */
class FSlateDrawElement
{
public:
	enum class EElementType : uint8
	{
		ET_Box,
	};

	/** Adds a box drawn with InBrush (its margins keep their size as the box stretches) to the list. */
	SLATECORE_API static void MakeBox(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);

	EElementType GetElementType() const { return ElementType; }
	int32 GetLayer() const { return Layer; }
	/** Window-space position and size, after the layout scale. */
	const FVector2D& GetPosition() const { return Position; }
	const FVector2D& GetSize() const { return Size; }
	const FVector2D& GetLocalSize() const { return LocalSize; }
	float GetScale() const { return Scale; }
	const FSlateRenderTransform& GetRenderTransform() const { return RenderTransform; }
	const FSlateBrush* GetBrush() const { return Brush; }
	ESlateDrawEffect GetDrawEffects() const { return DrawEffects; }
	const FLinearColor& GetTint() const { return Tint; }

private:
	EElementType ElementType = EElementType::ET_Box;
	int32 Layer = 0;
	FVector2D Position;
	FVector2D Size;
	FVector2D LocalSize;
	float Scale = 1.0f;
	FSlateRenderTransform RenderTransform;
	const FSlateBrush* Brush = nullptr;
	ESlateDrawEffect DrawEffects = ESlateDrawEffect::None;
	FLinearColor Tint = FLinearColor::White;
};
