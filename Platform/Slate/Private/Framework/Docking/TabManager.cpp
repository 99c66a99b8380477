/*
 * Opens, tracks and closes dock tabs. TryInvokeTab reuses a live tab or runs the spawner for its
 * type, taken from the manager itself or else from the global nomad spawners. LiveTabs keeps open
 * tabs alive, while ForegroundTab refers weakly to the one in front. The global manager also keeps
 * weak references to the managers it creates, so that it can gather the tabs of all of them.
 */
#include "Framework/Docking/TabManager.h"
#include "Widgets/Docking/SDockTab.h"

FTabSpawnerEntry& FTabManager::RegisterTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab)
{
	TSharedRef<FTabSpawnerEntry> Entry = MakeShared<FTabSpawnerEntry>(TabId, OnSpawnTab, CanSpawnTab);
	// Registering the same TabId again replaces the earlier entry.
	TabSpawner.Add(TabId, Entry);
	// The map keeps the entry alive, so the reference should not be used after the spawner is
	// unregistered or replaced.
	return Entry.Get();
}

bool FTabManager::UnregisterTabSpawner(const FName TabId)
{
	return TabSpawner.Remove(TabId) > 0;
}

void FTabManager::UnregisterAllTabSpawners()
{
	// Nomad spawners live in a separate map and remain, and tabs that are already open are not
	// closed.
	TabSpawner.Empty();
}

bool FTabManager::HasTabSpawner(FName TabId) const
{
	return FindTabSpawnerFor(TabId).IsValid();
}

TSharedPtr<FTabSpawnerEntry> FTabManager::FindTabSpawnerFor(FName TabId) const
{
	// A spawner of this manager takes precedence over a nomad one with the same name.
	if (const TSharedRef<FTabSpawnerEntry>* Found = TabSpawner.Find(TabId))
	{
		return *Found;
	}
	return FGlobalTabmanager::Get()->FindNomadTabSpawner(TabId);
}

TSharedPtr<SDockTab> FTabManager::TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive)
{
	if (TSharedPtr<SDockTab> Existing = FindExistingLiveTab(TabId))
	{
		if (!bInvokeAsInactive)
		{
			BringTabToFront(Existing.ToSharedRef());
		}
		return Existing;
	}
	TSharedPtr<FTabSpawnerEntry> Spawner = FindTabSpawnerFor(TabId.TabType);
	const FSpawnTabArgs Args(nullptr, TabId);
	// An unbound CanSpawnTab counts as permission, but an unbound OnSpawnTab cannot produce a tab
	// and so gives null.
	if (!Spawner || !Spawner->OnSpawnTab.IsBound() || (Spawner->CanSpawnTab.IsBound() && !Spawner->CanSpawnTab.Execute(Args)))
	{
		return nullptr;
	}
	TSharedRef<SDockTab> NewTab = Spawner->OnSpawnTab.Execute(Args);
	// FindExistingLiveTab compares this identifier; without it the next invoke would not recognise
	// the tab and would spawn another.
	NewTab->SetLayoutIdentifier(TabId);
	// Gives the tab its way back to this manager, which it needs to activate, to close and to tell
	// whether it is in front.
	NewTab->SetTabManager(AsShared());
	LiveTabs.Add(NewTab);
	// An inactive invoke still takes the front when nothing is there: of two tabs opened inactive
	// in an empty manager, the first becomes the foreground tab and the second stays behind it.
	if (!bInvokeAsInactive || !ForegroundTab.IsValid())
	{
		ForegroundTab = NewTab;
	}
	return NewTab;
}

TSharedPtr<SDockTab> FTabManager::FindExistingLiveTab(const FTabId& TabId) const
{
	const TSharedRef<SDockTab>* Found = LiveTabs.FindByPredicate([&TabId](const TSharedRef<SDockTab>& Tab) {
		const FTabId Live = Tab->GetLayoutIdentifier();
		// INDEX_NONE in the request accepts any instance of the type, and the earliest opened
		// wins. With only instance 3 live, a request for INDEX_NONE finds it and a request for
		// instance 2 does not.
		return Live.TabType == TabId.TabType && (TabId.InstanceId == INDEX_NONE || Live.InstanceId == TabId.InstanceId);
	});
	return Found ? TSharedPtr<SDockTab>(*Found) : nullptr;
}

TArray<TSharedRef<SDockTab>> FTabManager::GetLiveTabs() const
{
	return LiveTabs;
}

void FTabManager::BringTabToFront(const TSharedRef<SDockTab>& Tab)
{
	// Ignores a tab that is closed or belongs to another manager, so the foreground tab is always
	// picked from LiveTabs.
	if (LiveTabs.Contains(Tab))
	{
		ForegroundTab = Tab;
	}
}

bool FTabManager::IsTabInForeground(const SDockTab& Tab) const
{
	TSharedPtr<SDockTab> Foreground = ForegroundTab.Pin();
	// With no foreground tab the pointer is null and can't equal the address of a real tab.
	return Foreground.Get() == &Tab;
}

void FTabManager::OnTabClosed(const TSharedRef<SDockTab>& Tab)
{
	// The tab has to leave the list before a successor is chosen, or Last() could pick the closing
	// tab again.
	LiveTabs.Remove(Tab);
	if (IsTabInForeground(Tab.Get()))
	{
		ForegroundTab.Reset();
		if (LiveTabs.Num() > 0)
		{
			// The most recently opened remaining tab takes over, not the one that was in front
			// before: with A, B and C open, closing B while it is in front brings up C.
			ForegroundTab = LiveTabs.Last();
		}
	}
}

const TSharedRef<FGlobalTabmanager>& FGlobalTabmanager::Get()
{
	static const TSharedRef<FGlobalTabmanager> Instance = MakeShareable(new FGlobalTabmanager());
	return Instance;
}

FTabSpawnerEntry& FGlobalTabmanager::RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab)
{
	TSharedRef<FTabSpawnerEntry> Entry = MakeShared<FTabSpawnerEntry>(TabId, OnSpawnTab, CanSpawnTab);
	NomadTabSpawner.Add(TabId, Entry);
	return Entry.Get();
}

void FGlobalTabmanager::UnregisterNomadTabSpawner(const FName TabId)
{
	NomadTabSpawner.Remove(TabId);
}

TSharedPtr<FTabSpawnerEntry> FGlobalTabmanager::FindNomadTabSpawner(const FName TabId) const
{
	const TSharedRef<FTabSpawnerEntry>* Found = NomadTabSpawner.Find(TabId);
	return Found ? TSharedPtr<FTabSpawnerEntry>(*Found) : nullptr;
}

TSharedRef<FTabManager> FGlobalTabmanager::NewTabManager(const TSharedRef<SDockTab>& InOwnerTab)
{
	// Expired managers are cleared out here, so the list does not grow with each manager ever
	// made.
	SubTabManagers.RemoveAll([](const TWeakPtr<FTabManager>& SubTabManager) { return !SubTabManager.IsValid(); });
	TSharedRef<FTabManager> NewManager = MakeShareable(new FTabManager());
	SubTabManagers.Add(NewManager);
	// The list holds the manager weakly, so the caller must keep this reference for the manager to
	// live.
	return NewManager;
}

TArray<TSharedRef<SDockTab>> FGlobalTabmanager::GetLiveTabsOfAllTabManagers() const
{
	// The global manager's own tabs come first, then those of the surviving sub-managers in order
	// of creation.
	TArray<TSharedRef<SDockTab>> Tabs = GetLiveTabs();
	for (const TWeakPtr<FTabManager>& SubTabManager : SubTabManagers)
	{
		if (TSharedPtr<FTabManager> Manager = SubTabManager.Pin())
		{
			Tabs.Append(Manager->GetLiveTabs());
		}
	}
	return Tabs;
}
