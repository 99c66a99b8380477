/*
 * Sets up a window from its arguments, links child windows to it and passes requests to close on
 * to the application. It also answers whether a widget lies in its content by walking the widget
 * tree.
 */
#include "Widgets/SWindow.h"
#include "Application/SlateApplicationBase.h"

namespace
{
	bool SubtreeContainsWidget(const SWidget& Root, const SWidget& Widget)
	{
		// Compares addresses, so this finds that very widget and not an equal one; the search goes
		// depth first and stops at the first match.
		if (&Root == &Widget)
		{
			return true;
		}
		const FChildren* Children = Root.GetChildren();
		for (int32 Index = 0; Index < Children->Num(); ++Index)
		{
			if (SubtreeContainsWidget(Children->GetChildAt(Index).Get(), Widget))
			{
				return true;
			}
		}
		return false;
	}
}

void SWindow::Construct(const FArguments& InArgs)
{
	Title = InArgs._Title;
	ClientSize = FVector2D(InArgs._ClientSize.X, InArgs._ClientSize.Y);
	SizingRule = InArgs._SizingRule;
	bHasMaximizeButton = InArgs._SupportsMaximize;
	bHasMinimizeButton = InArgs._SupportsMinimize;
	ChildSlot[InArgs._Content.Widget];
}

void SWindow::RequestDestroyWindow()
{
	// Without an application there is nobody to close the window, so the request is dropped.
	if (FSlateApplicationBase::IsInitialized())
	{
		FSlateApplicationBase::Get().RequestDestroyWindow(SharedThis(this));
	}
}

void SWindow::AddChildWindow(const TSharedRef<SWindow>& ChildWindow)
{
	ChildWindow->ParentWindowPtr = SharedThis(this);
	// Adding the same child again leaves a single entry.
	ChildWindows.AddUnique(ChildWindow);
}

bool SWindow::ContainsWidget(const SWidget& Widget) const
{
	// The search starts at the content, so the window itself does not count as contained.
	return SubtreeContainsWidget(GetContent().Get(), Widget);
}
