/*
 * A dock tab that leaves foreground state to its tab manager, held weakly; without a manager it is
 * not in front and activation does nothing.
 */
#include "Widgets/Docking/SDockTab.h"

void SDockTab::Construct(const FArguments& InArgs)
{
	TabRole = InArgs._TabRole;
	TabLabel = InArgs._Label;
	OnTabClosed = InArgs._OnTabClosed;
	ChildSlot[InArgs._Content.Widget];
}

bool SDockTab::IsForeground() const
{
	TSharedPtr<FTabManager> TabManager = MyTabManager.Pin();
	return TabManager && TabManager->IsTabInForeground(*this);
}

void SDockTab::ActivateInParent(ETabActivationCause InActivationCause)
{
	if (TSharedPtr<FTabManager> TabManager = MyTabManager.Pin())
	{
		TabManager->BringTabToFront(SharedThis(this));
	}
}

bool SDockTab::RequestCloseTab()
{
	// Keeps the tab alive when the manager drops its own reference below.
	TSharedRef<SDockTab> Self = SharedThis(this);
	if (TSharedPtr<FTabManager> TabManager = MyTabManager.Pin())
	{
		TabManager->OnTabClosed(Self);
	}
	// Runs after the manager has let go, so a handler no longer finds the tab among the live ones.
	OnTabClosed.ExecuteIfBound(Self);
	return true;
}
