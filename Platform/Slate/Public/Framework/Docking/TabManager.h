#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"

class SDockTab;
class SWindow;
class FGlobalTabmanager;

/** Identifies a tab kind, and an instance when one kind may be open several times. */
struct FTabId
{
	FTabId() = default;
	FTabId(const FName InTabType) : TabType(InTabType) {}
	FTabId(const FName InTabType, const int32 InInstanceId) : TabType(InTabType), InstanceId(InInstanceId) {}

	bool operator==(const FTabId& Other) const { return TabType == Other.TabType && InstanceId == Other.InstanceId; }
	bool operator!=(const FTabId& Other) const { return !(*this == Other); }
	FString ToString() const { return InstanceId == INDEX_NONE ? TabType.ToString() : FString::Printf(TEXT("%s : %d"), *TabType.ToString(), InstanceId); }

	FName TabType;
	int32 InstanceId = INDEX_NONE;
};

/** What a tab spawner is told about the tab it makes. */
class FSpawnTabArgs
{
public:
	FSpawnTabArgs(const TSharedPtr<SWindow>& InOwnerWindow, const FTabId& InTabBeingSpawnedId)
		: TabIdBeingSpawned(InTabBeingSpawnedId), OwnerWindow(InOwnerWindow)
	{
	}
	const FTabId& GetTabId() const { return TabIdBeingSpawned; }
	TSharedPtr<SWindow> GetOwnerWindow() const { return OwnerWindow; }

private:
	FTabId TabIdBeingSpawned;
	TSharedPtr<SWindow> OwnerWindow;
};

DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<SDockTab>, FOnSpawnTab, const FSpawnTabArgs&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FCanSpawnTab, const FSpawnTabArgs&);

/** Whether a tab spawner is listed in the editor's menus. */
namespace ETabSpawnerMenuType
{
	enum Type { Enabled, Disabled, Hidden };
}

namespace ETabState
{
	enum Type { OpenedTab = 0x1 << 0, ClosedTab = 0x1 << 1, SidebarTab = 0x1 << 2, InvalidTab = 0x1 << 3 };
}

/** The side of a window whose sidebar holds a tab. */
enum class ESidebarLocation : uint8 { Left, Right, None };

/** A registered tab kind: how to spawn it and how the menus list it. */
class FTabSpawnerEntry
{
public:
	FTabSpawnerEntry(const FName& InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab)
		: TabType(InTabType), OnSpawnTab(InSpawnTabMethod), CanSpawnTab(InCanSpawnTab)
	{
	}

	FTabSpawnerEntry& SetDisplayName(const FText& InLegibleName) { DisplayName = InLegibleName; return *this; }
	FTabSpawnerEntry& SetTooltipText(const FText& InTooltipText) { TooltipText = InTooltipText; return *this; }
	FTabSpawnerEntry& SetIcon(const FSlateIcon& InIcon) { Icon = InIcon; return *this; }
	FTabSpawnerEntry& SetMenuType(const TAttribute<ETabSpawnerMenuType::Type>& InMenuType) { MenuType = InMenuType; return *this; }

	FName GetTabType() const { return TabType; }
	const FText& GetDisplayName() const { return DisplayName; }
	const FText& GetTooltipText() const { return TooltipText; }
	const FSlateIcon& GetIcon() const { return Icon; }
	ETabSpawnerMenuType::Type GetMenuType() const { return MenuType.Get(ETabSpawnerMenuType::Enabled); }

private:
	friend class FTabManager;

	FName TabType;
	FOnSpawnTab OnSpawnTab;
	FCanSpawnTab CanSpawnTab;
	FText DisplayName;
	FText TooltipText;
	FSlateIcon Icon;
	TAttribute<ETabSpawnerMenuType::Type> MenuType;
};

/**
 * Spawns, finds and brings to the front the tabs of one window area (an asset editor has its own; the
 * editor's main one is FGlobalTabmanager). Headless: the live tabs of a manager share one tab well, in
 * which one tab, the last invoked or activated, is in the foreground.
 */
class FTabManager : public TSharedFromThis<FTabManager>
{
public:
	/** A tab as a layout names it: its id, its state, and where a sidebar holds it. */
	struct FTab
	{
		FTab(const FTabId& InTabId, ETabState::Type InTabState) : TabId(InTabId), TabState(InTabState) {}
		FTab(const FTabId& InTabId, ETabState::Type InTabState, ESidebarLocation InSidebarLocation, float InSidebarSizeCoefficient,
			bool bInPinnedInSidebar)
			: TabId(InTabId), TabState(InTabState), SidebarLocation(InSidebarLocation), SidebarSizeCoefficient(InSidebarSizeCoefficient),
			  bPinnedInSidebar(bInPinnedInSidebar)
		{
		}
		bool operator==(const FTab& Other) const { return TabId == Other.TabId && TabState == Other.TabState && SidebarLocation == Other.SidebarLocation; }

		FTabId TabId;
		ETabState::Type TabState;
		ESidebarLocation SidebarLocation = ESidebarLocation::None;
		float SidebarSizeCoefficient = 0.0f;
		bool bPinnedInSidebar = false;
	};

	virtual ~FTabManager() = default;

	SLATE_API FTabSpawnerEntry& RegisterTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	SLATE_API bool UnregisterTabSpawner(const FName TabId);
	SLATE_API void UnregisterAllTabSpawners();
	SLATE_API bool HasTabSpawner(FName TabId) const;
	/** The spawner of this manager for TabId, else the editor's nomad spawner for it. */
	SLATE_API TSharedPtr<FTabSpawnerEntry> FindTabSpawnerFor(FName TabId) const;

	/**
	 * Brings the live tab of that id to the front, or spawns it when it is not open. Null when no spawner
	 * knows the id or the spawner refuses.
	 */
	SLATE_API virtual TSharedPtr<SDockTab> TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive = false);
	SLATE_API TSharedPtr<SDockTab> FindExistingLiveTab(const FTabId& TabId) const;
	/** The live tabs in the order they were opened. */
	ORLIX_STANDIN_API TArray<TSharedRef<SDockTab>> GetLiveTabs() const;

	/** Headless tab well: called by SDockTab. */
	void BringTabToFront(const TSharedRef<SDockTab>& Tab);
	bool IsTabInForeground(const SDockTab& Tab) const;
	void OnTabClosed(const TSharedRef<SDockTab>& Tab);

protected:
	FTabManager() = default;

	TMap<FName, TSharedRef<FTabSpawnerEntry>> TabSpawner;
	TArray<TSharedRef<SDockTab>> LiveTabs;
	TWeakPtr<SDockTab> ForegroundTab;

	friend class FGlobalTabmanager;
};

/** The editor's main tab manager: also the home of nomad tabs, which any tab manager can open. */
class FGlobalTabmanager : public FTabManager
{
public:
	SLATE_API static const TSharedRef<FGlobalTabmanager>& Get();

	SLATE_API FTabSpawnerEntry& RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	SLATE_API void UnregisterNomadTabSpawner(const FName TabId);
	bool HasNomadTabSpawner(const FName TabId) const { return NomadTabSpawner.Contains(TabId); }
	ORLIX_STANDIN_API TSharedPtr<FTabSpawnerEntry> FindNomadTabSpawner(const FName TabId) const;

	/** A tab manager for the window area that OwnerTab holds (an asset editor's). */
	SLATE_API TSharedRef<FTabManager> NewTabManager(const TSharedRef<SDockTab>& InOwnerTab);
	/** Headless: the live tabs of this manager and of every tab manager it made that still exists. */
	TArray<TSharedRef<SDockTab>> GetLiveTabsOfAllTabManagers() const;

private:
	FGlobalTabmanager() = default;

	TArray<TWeakPtr<FTabManager>> SubTabManagers;

	TMap<FName, TSharedRef<FTabSpawnerEntry>> NomadTabSpawner;
};
