#include "Widgets/SBoxPanel.h"

void SHorizontalBox::Construct(const FArguments& InArgs)
{
	for (const FSlot& Slot : InArgs._Slots)
	{
		Children.AddSlot(Slot);
	}
}

void SVerticalBox::Construct(const FArguments& InArgs)
{
	for (const FSlot& Slot : InArgs._Slots)
	{
		Children.AddSlot(Slot);
	}
}
