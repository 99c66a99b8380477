#include "Widgets/SOverlay.h"

void SOverlay::Construct(const FArguments& InArgs)
{
	// The slots were declared for this overlay alone: it takes them over.
	Children.AddSlots(MoveTemp(const_cast<TArray<FOverlaySlot::FSlotArguments>&>(InArgs._Slots)));
}

int32 SOverlay::GetNumWidgets() const
{
	return Children.Num();
}

SOverlay::FOverlaySlot::FSlotArguments SOverlay::Slot(int32 ZOrder)
{
	return FOverlaySlot::FSlotArguments(MakeUnique<FOverlaySlot>(ZOrder));
}

FChildren* SOverlay::GetChildren()
{
	return &Children;
}
