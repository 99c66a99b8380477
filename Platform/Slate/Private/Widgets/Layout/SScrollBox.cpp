#include "Widgets/Layout/SScrollBox.h"

void SScrollBox::Construct(const FArguments& InArgs)
{
	Orientation = InArgs._Orientation;
	for (const FSlot& Slot : InArgs._Slots)
	{
		Children.AddSlot(Slot);
	}
}
