#include "Widgets/SOverlay.h"

void SOverlay::Construct(const FArguments& InArgs)
{
	for (const FOverlaySlot& Slot : InArgs._Slots)
	{
		Children.AddSlot(Slot);
	}
}
