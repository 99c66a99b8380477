/*
 * Reads and writes the layout values held by the slots of border, canvas, grid, box, overlay and
 * scroll box panels. Every setter stores its argument in the slot and does nothing further: no
 * range is checked and no widget is told, so calls may come in any order. Every getter returns a
 * copy. The canvas slot differs in packing position, size, anchors and alignment into one
 * LayoutData, whose four margin fields serve as position and size.
 */
#include "Components/BorderSlot.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/GridSlot.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/OverlaySlot.h"
#include "Components/ScrollBoxSlot.h"
#include "Components/VerticalBoxSlot.h"

// Border slots.
FMargin UBorderSlot::GetPadding() const
{
	return Padding;
}

void UBorderSlot::SetPadding(FMargin InPadding)
{
	// The margin is replaced whole; to change one side, start from the value GetPadding returns.
	Padding = InPadding;
}

EHorizontalAlignment UBorderSlot::GetHorizontalAlignment() const
{
	return HorizontalAlignment;
}

void UBorderSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
}

EVerticalAlignment UBorderSlot::GetVerticalAlignment() const
{
	return VerticalAlignment;
}

void UBorderSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
}

// Canvas slots.
void UCanvasPanelSlot::SetPosition(FVector2D InPosition)
{
	// Position uses the first two offsets and leaves the size in the other two untouched. Values
	// are narrowed to float, so 16777217 is stored as 16777216.
	LayoutData.Offsets.Left = static_cast<float>(InPosition.X);
	LayoutData.Offsets.Top = static_cast<float>(InPosition.Y);
}

FVector2D UCanvasPanelSlot::GetPosition() const
{
	return FVector2D(LayoutData.Offsets.Left, LayoutData.Offsets.Top);
}

void UCanvasPanelSlot::SetSize(FVector2D InSize)
{
	// Right and Bottom hold width and height here, not the far edges: position (10, 20) with size
	// (300, 40) gives Left 10, Top 20, Right 300 and Bottom 40, not Right 310.
	LayoutData.Offsets.Right = static_cast<float>(InSize.X);
	LayoutData.Offsets.Bottom = static_cast<float>(InSize.Y);
}

FVector2D UCanvasPanelSlot::GetSize() const
{
	return FVector2D(LayoutData.Offsets.Right, LayoutData.Offsets.Bottom);
}

void UCanvasPanelSlot::SetAnchors(FAnchors InAnchors)
{
	// The offsets keep their numbers; they are not recomputed to hold the widget in place under
	// the new anchors.
	LayoutData.Anchors = InAnchors;
}

void UCanvasPanelSlot::SetAlignment(FVector2D InAlignment)
{
	LayoutData.Alignment = InAlignment;
}

void UCanvasPanelSlot::SetZOrder(int32 InZOrder)
{
	ZOrder = InZOrder;
}

void UCanvasPanelSlot::SetAutoSize(bool InbAutoSize)
{
	// Only the flag changes, so GetSize still returns the size stored before.
	bAutoSize = InbAutoSize;
}

FAnchorData UCanvasPanelSlot::GetLayout() const
{
	// Editing the returned copy does not change the slot.
	return LayoutData;
}

FAnchors UCanvasPanelSlot::GetAnchors() const
{
	return LayoutData.Anchors;
}

FVector2D UCanvasPanelSlot::GetAlignment() const
{
	return LayoutData.Alignment;
}

bool UCanvasPanelSlot::GetAutoSize() const
{
	return bAutoSize;
}

int32 UCanvasPanelSlot::GetZOrder() const
{
	return ZOrder;
}

// Grid slots.
int32 UGridSlot::GetRow() const
{
	return Row;
}

void UGridSlot::SetRow(int32 InRow)
{
	Row = InRow;
}

int32 UGridSlot::GetRowSpan() const
{
	return RowSpan;
}

void UGridSlot::SetRowSpan(int32 InRowSpan)
{
	// A span counts from the slot's own row: Row 2 with RowSpan 3 covers rows 2 to 4.
	RowSpan = InRowSpan;
}

int32 UGridSlot::GetColumn() const
{
	return Column;
}

void UGridSlot::SetColumn(int32 InColumn)
{
	Column = InColumn;
}

int32 UGridSlot::GetColumnSpan() const
{
	return ColumnSpan;
}

void UGridSlot::SetColumnSpan(int32 InColumnSpan)
{
	// Column and span are stored apart, so moving the slot with SetColumn keeps its width in
	// columns.
	ColumnSpan = InColumnSpan;
}

// Horizontal box slots.
FMargin UHorizontalBoxSlot::GetPadding() const
{
	return Padding;
}

void UHorizontalBoxSlot::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
}

FSlateChildSize UHorizontalBoxSlot::GetSize() const
{
	return Size;
}

void UHorizontalBoxSlot::SetSize(FSlateChildSize InSize)
{
	// The number and its size rule travel together, so this replaces both; to change one, edit the
	// value from GetSize and pass it back.
	Size = InSize;
}

EHorizontalAlignment UHorizontalBoxSlot::GetHorizontalAlignment() const
{
	return HorizontalAlignment;
}

void UHorizontalBoxSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
}

EVerticalAlignment UHorizontalBoxSlot::GetVerticalAlignment() const
{
	return VerticalAlignment;
}

void UHorizontalBoxSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
}

// Overlay slots.
FMargin UOverlaySlot::GetPadding() const
{
	return Padding;
}

void UOverlaySlot::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
}

EHorizontalAlignment UOverlaySlot::GetHorizontalAlignment() const
{
	return HorizontalAlignment;
}

void UOverlaySlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
}

EVerticalAlignment UOverlaySlot::GetVerticalAlignment() const
{
	return VerticalAlignment;
}

void UOverlaySlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
}

// Scroll box slots.
FSlateChildSize UScrollBoxSlot::GetSize() const
{
	return Size;
}

void UScrollBoxSlot::SetSize(FSlateChildSize InSize)
{
	Size = InSize;
}

// Vertical box slots.
FMargin UVerticalBoxSlot::GetPadding() const
{
	return Padding;
}

void UVerticalBoxSlot::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
}

FSlateChildSize UVerticalBoxSlot::GetSize() const
{
	return Size;
}

void UVerticalBoxSlot::SetSize(FSlateChildSize InSize)
{
	// Under the Fill rule the value is a share of the spare height: slots with 1 and 3 get a
	// quarter and three quarters.
	Size = InSize;
}

EHorizontalAlignment UVerticalBoxSlot::GetHorizontalAlignment() const
{
	return HorizontalAlignment;
}

void UVerticalBoxSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
}

EVerticalAlignment UVerticalBoxSlot::GetVerticalAlignment() const
{
	return VerticalAlignment;
}

void UVerticalBoxSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
}
