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
	UNREALED_API virtual FText ConstructTabName(const FWorkflowTabSpawnInfo& Info) const { return TabLabel; }
	UNREALED_API virtual const FSlateBrush* GetTabIcon(const FWorkflowTabSpawnInfo& Info) const { return TabIcon.GetIcon(); }
	/** Registers the spawner of this tab kind with the editor's tab manager. */
	UNREALED_API virtual void RegisterTabSpawner(TSharedRef<FTabManager> InTabManager, const FApplicationMode* CurrentApplicationMode) const;

	FName GetIdentifier() const { return TabIdentifier; }
	bool IsSingleton() const { return bIsSingleton; }
	const FText& GetTabLabel() const { return TabLabel; }
	const FSlateIcon& GetTabIconName() const { return TabIcon; }
	const FText& GetViewMenuDescription() const { return ViewMenuDescription; }
	const FText& GetViewMenuTooltip() const { return ViewMenuTooltip; }

	UNREALED_API FWorkflowTabFactory(FName InIdentifier, TSharedPtr<FAssetEditorToolkit> InHostingApp);

protected:

	FName TabIdentifier;
	ETabRole TabRole = ETabRole::PanelTab;
	FText TabLabel;
	FSlateIcon TabIcon;
	bool bIsSingleton = false;
	FText ViewMenuDescription;
	FText ViewMenuTooltip;
	TWeakPtr<FAssetEditorToolkit> HostingApp;
};
