/*
 * Implements the horizontal and vertical box panels as thin layers over their slot list, Children.
 * Construct() moves the declared slots in, and the other methods read or empty that list.
 */
#include "Widgets/SBoxPanel.h"

void SHorizontalBox::Construct(const FArguments& InArgs)
{
	// The slots were declared for this box alone: the box takes them over.
	Children.AddSlots(MoveTemp(const_cast<TArray<FSlot::FSlotArguments>&>(InArgs._Slots)));
}

SHorizontalBox::FSlot& SHorizontalBox::GetSlot(int32 SlotIndex)
{
	// The index must be valid, and the reference lasts only as long as the slot stays in the box.
	return Children[SlotIndex];
}

const SHorizontalBox::FSlot& SHorizontalBox::GetSlot(int32 SlotIndex) const
{
	return Children[SlotIndex];
}

void SHorizontalBox::ClearChildren()
{
	// Destroys the slots, so references obtained from GetSlot() are no longer usable.
	Children.Empty();
}

FChildren* SHorizontalBox::GetChildren()
{
	return &Children;
}

void SVerticalBox::Construct(const FArguments& InArgs)
{
	// InArgs is const, but a declared slot owns its slot object and has to be moved, hence the
	// cast. The same arguments cannot fill a second box.
	Children.AddSlots(MoveTemp(const_cast<TArray<FSlot::FSlotArguments>&>(InArgs._Slots)));
}

SVerticalBox::FSlot& SVerticalBox::GetSlot(int32 SlotIndex)
{
	return Children[SlotIndex];
}

const SVerticalBox::FSlot& SVerticalBox::GetSlot(int32 SlotIndex) const
{
	return Children[SlotIndex];
}

void SVerticalBox::ClearChildren()
{
	Children.Empty();
}

FChildren* SVerticalBox::GetChildren()
{
	return &Children;
}
