#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "Textures/SlateIcon.h"
#include "Widgets/Docking/SDockTab.h"

class FApplicationMode;
class FAssetEditorToolkit;
class SWidget;
class UObject;

/** What a workflow tab factory is told about the tab it spawns. */
struct FWorkflowTabSpawnInfo
{
	UObject* Payload = nullptr;
};

/**
 * Makes one kind of tab of a workflow editor (the Blueprint editor): its id, label, icon and menu texts,
 * and its body. Registered per editor mode in a FWorkflowAllowedTabSet; the mode registers a spawner
 * with the editor's tab manager for each factory.
 */
class FWorkflowTabFactory : public TSharedFromThis<FWorkflowTabFactory>
{
public:
	virtual ~FWorkflowTabFactory() = default;

	/** A new tab of TabRole with the factory's label and the body of CreateTabBody. */
	UNREALED_API virtual TSharedRef<SDockTab> SpawnTab(const FWorkflowTabSpawnInfo& Info) const;
	UNREALED_API virtual TSharedRef<SWidget> CreateTabBody(const FWorkflowTabSpawnInfo& Info) const;
	virtual FText ConstructTabName(const FWorkflowTabSpawnInfo& Info) const { return TabLabel; }
	virtual const FSlateBrush* GetTabIcon(const FWorkflowTabSpawnInfo& Info) const { return TabIcon.GetIcon(); }
	/** Registers the spawner of this tab kind with the editor's tab manager. */
	UNREALED_API virtual void RegisterTabSpawner(TSharedRef<FTabManager> InTabManager, const FApplicationMode* CurrentApplicationMode) const;

	FName GetIdentifier() const { return TabIdentifier; }
	bool IsSingleton() const { return bIsSingleton; }
	const FText& GetTabLabel() const { return TabLabel; }
	const FSlateIcon& GetTabIconName() const { return TabIcon; }
	const FText& GetViewMenuDescription() const { return ViewMenuDescription; }
	const FText& GetViewMenuTooltip() const { return ViewMenuTooltip; }

protected:
	UNREALED_API FWorkflowTabFactory(FName InIdentifier, TSharedPtr<FAssetEditorToolkit> InHostingApp);

	FName TabIdentifier;
	ETabRole TabRole = ETabRole::PanelTab;
	FText TabLabel;
	FSlateIcon TabIcon;
	bool bIsSingleton = false;
	FText ViewMenuDescription;
	FText ViewMenuTooltip;
	TWeakPtr<FAssetEditorToolkit> HostingApp;
};

/** The tab factories an editor mode allows, by tab id. */
class FWorkflowAllowedTabSet
{
public:
	/** Adds the factory; a factory with the same id is replaced. */
	UNREALED_API void RegisterFactory(TSharedPtr<FWorkflowTabFactory> Factory);
	UNREALED_API void UnregisterFactory(FName FactoryID);
	UNREALED_API void MergeInSet(const FWorkflowAllowedTabSet& OtherSet);
	void Clear() { Factories.Empty(); }
	UNREALED_API TSharedPtr<FWorkflowTabFactory> GetFactory(FName FactoryID) const;
	TMap<FName, TSharedPtr<FWorkflowTabFactory>>::TIterator CreateIterator() { return Factories.CreateIterator(); }
	TMap<FName, TSharedPtr<FWorkflowTabFactory>>::TConstIterator CreateConstIterator() const { return Factories.CreateConstIterator(); }

private:
	TMap<FName, TSharedPtr<FWorkflowTabFactory>> Factories;
};
