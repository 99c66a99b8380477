/*
 * Builds an editor's tabs from factories and switches between application modes. SetCurrentMode
 * clears the old spawners and lets the new mode register its own; PushTabFactories has each
 * factory of a set register a spawner, which later calls back into SpawnTab. Factories and modes
 * are both looked up by name.
 */
#include "WorkflowOrientedApp/WorkflowTabFactory.h"
#include "WorkflowOrientedApp/WorkflowTabManager.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "Widgets/SNullWidget.h"
#include "WorkflowOrientedApp/WorkflowCentricApplication.h"

FWorkflowTabFactory::FWorkflowTabFactory(FName InIdentifier, TSharedPtr<FAssetEditorToolkit> InHostingApp)
	: TabIdentifier(InIdentifier), HostingApp(InHostingApp)
{
}

TSharedRef<SDockTab> FWorkflowTabFactory::SpawnTab(const FWorkflowTabSpawnInfo& Info) const
{
	return SNew(SDockTab).TabRole(TabRole).Label(ConstructTabName(Info))[CreateTabBody(Info)];
}

TSharedRef<SWidget> FWorkflowTabFactory::CreateTabBody(const FWorkflowTabSpawnInfo& Info) const
{
	return SNullWidget::NullWidget;
}

void FWorkflowTabFactory::RegisterTabSpawner(TSharedRef<FTabManager> InTabManager, const FApplicationMode* CurrentApplicationMode) const
{
	// The lambda holds a shared reference, so the factory lives as long as its spawner. AsShared
	// needs the factory to be owned by a shared pointer already.
	TSharedRef<const FWorkflowTabFactory> Self = AsShared();
	InTabManager
		->RegisterTabSpawner(TabIdentifier, FOnSpawnTab::CreateLambda([Self](const FSpawnTabArgs&) { return Self->SpawnTab(FWorkflowTabSpawnInfo()); }))
		.SetDisplayName(ViewMenuDescription)
		.SetTooltipText(ViewMenuTooltip)
		.SetIcon(TabIcon);
}

void FWorkflowAllowedTabSet::RegisterFactory(TSharedPtr<FWorkflowTabFactory> Factory)
{
	check(Factory.IsValid());
	// A factory with an identifier already in the set replaces the earlier one.
	Factories.Add(Factory->GetIdentifier(), Factory);
}

void FWorkflowAllowedTabSet::UnregisterFactory(FName FactoryID)
{
	Factories.Remove(FactoryID);
}

void FWorkflowAllowedTabSet::MergeInSet(const FWorkflowAllowedTabSet& OtherSet)
{
	for (const TPair<FName, TSharedPtr<FWorkflowTabFactory>>& Pair : OtherSet.Factories)
	{
		// On a shared identifier the other set's factory wins; the factory objects are shared, not
		// copied.
		Factories.Add(Pair.Key, Pair.Value);
	}
}

TSharedPtr<FWorkflowTabFactory> FWorkflowAllowedTabSet::GetFactory(FName FactoryID) const
{
	// An unknown identifier gives a null pointer.
	return Factories.FindRef(FactoryID);
}

void FWorkflowCentricApplication::AddApplicationMode(FName ModeName, TSharedRef<FApplicationMode> Mode)
{
	ApplicationModeList.Add(ModeName, Mode);
}

void FWorkflowCentricApplication::SetCurrentMode(FName NewMode)
{
	TSharedPtr<FApplicationMode> Mode = GetApplicationMode(NewMode);
	if (!Mode || !TabManager)
	{
		// An unknown mode or a missing tab manager leaves the current mode and its spawners as
		// they were.
		return;
	}
	TabManager->UnregisterAllTabSpawners();
	// Set before the factories register, because PushTabFactories passes them the mode found under
	// this name.
	CurrentModeName = NewMode;
	Mode->RegisterTabFactories(TabManager);
}

TSharedPtr<FApplicationMode> FWorkflowCentricApplication::GetCurrentModePtr() const
{
	return GetApplicationMode(CurrentModeName);
}

TSharedPtr<FApplicationMode> FWorkflowCentricApplication::GetApplicationMode(FName ModeName) const
{
	const TSharedRef<FApplicationMode>* Found = ApplicationModeList.Find(ModeName);
	return Found ? TSharedPtr<FApplicationMode>(*Found) : nullptr;
}

void FWorkflowCentricApplication::PushTabFactories(FWorkflowAllowedTabSet& FactorySetToPush)
{
	for (auto It = FactorySetToPush.CreateIterator(); It; ++It)
	{
		// Needs a valid TabManager; the mode passed is null when no mode is registered under the
		// current name.
		It.Value()->RegisterTabSpawner(TabManager.ToSharedRef(), GetCurrentModePtr().Get());
	}
}
