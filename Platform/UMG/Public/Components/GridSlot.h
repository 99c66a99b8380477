/*
 * Keeps a grid child's cell, spans, layer, padding and alignment. Rows and columns count from 0.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of a widget in a grid: row, column and spans. */
class UGridSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UGridSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UGridSlot() = default;
	FMargin Padding;
	int32 Row = 0;
	/* A span counts the child's own row, so 1 means no spanning: Row 1 with RowSpan 2 covers rows
	   1 and 2. */
	int32 RowSpan = 1;
	int32 Column = 0;
	int32 ColumnSpan = 1;
	int32 Layer = 0;
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

	UMG_API int32 GetRow() const;
	UMG_API void SetRow(int32 InRow);
	UMG_API int32 GetRowSpan() const;
	UMG_API void SetRowSpan(int32 InRowSpan);
	UMG_API int32 GetColumn() const;
	UMG_API void SetColumn(int32 InColumn);
	UMG_API int32 GetColumnSpan() const;
	UMG_API void SetColumnSpan(int32 InColumnSpan);
};
