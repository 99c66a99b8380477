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
	int32 RowSpan = 1;
	int32 Column = 0;
	int32 ColumnSpan = 1;
	int32 Layer = 0;
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

	int32 GetRow() const { return Row; }
	void SetRow(int32 InRow) { Row = InRow; }
	int32 GetRowSpan() const { return RowSpan; }
	void SetRowSpan(int32 InRowSpan) { RowSpan = InRowSpan; }
	int32 GetColumn() const { return Column; }
	void SetColumn(int32 InColumn) { Column = InColumn; }
	int32 GetColumnSpan() const { return ColumnSpan; }
	void SetColumnSpan(int32 InColumnSpan) { ColumnSpan = InColumnSpan; }
};
