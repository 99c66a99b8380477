#include "Widgets/SWindow.h"

void SWindow::Construct(const FArguments& InArgs)
{
	Title = InArgs._Title;
	ChildSlot[InArgs._Content.Widget];
}

bool SWindow::ContainsWidget(const SWidget& Widget) const
{
	// Compound widgets are the only containers of the headless widget tree.
	const SWidget* Current = &GetContent().Get();
	while (Current)
	{
		if (Current == &Widget)
		{
			return true;
		}
		const SCompoundWidget* Compound = dynamic_cast<const SCompoundWidget*>(Current);
		const SWidget* Child = Compound ? &Compound->GetContent().Get() : nullptr;
		Current = Child != Current ? Child : nullptr;
	}
	return false;
}
