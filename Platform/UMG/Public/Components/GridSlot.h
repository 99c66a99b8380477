#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of a widget in a grid: row, column and spans. */
class UMG_API UGridSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UGridSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"))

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
};
