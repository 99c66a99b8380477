/*
 * Keeps an ordered list of child slots, either declared up front and taken over in Construct or
 * added later through AddSlot.
 */
#include "Widgets/Layout/SScrollBox.h"

void SScrollBox::Construct(const FArguments& InArgs)
{
	Orientation = InArgs._Orientation;
	// The slots were declared for this box alone: it takes them over.
	Children.AddSlots(MoveTemp(const_cast<TArray<FSlot::FSlotArguments>&>(InArgs._Slots)));
}

SScrollBox::FSlot::FSlotArguments SScrollBox::Slot()
{
	// The new slot belongs to the returned arguments, not yet to a box.
	return FSlot::FSlotArguments(MakeUnique<FSlot>());
}

SScrollBox::FScopedWidgetSlotArguments SScrollBox::AddSlot()
{
	// INDEX_NONE names no position, so the slot goes at the end.
	return FScopedWidgetSlotArguments(MakeUnique<FSlot>(), Children, INDEX_NONE);
}

const SScrollBox::FSlot& SScrollBox::GetSlot(int32 SlotIndex) const
{
	// SlotIndex must lie between 0 and NumSlots() - 1.
	return Children[SlotIndex];
}

int32 SScrollBox::NumSlots() const
{
	return Children.Num();
}

void SScrollBox::ClearChildren()
{
	Children.Empty();
}

EOrientation SScrollBox::GetOrientation()
{
	return Orientation;
}
