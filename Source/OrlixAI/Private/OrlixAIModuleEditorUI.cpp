// The module's registrations in the editor's user interface: the nomad tab, the toolbar entries and the
// assistant's tab in Blueprint editors. Start-up and shut-down (OrlixAIModule.cpp) call them in their fixed order.

#include "OrlixAIBlueprintTabFactory.h"
#include "OrlixAIModule.h"
#include "OrlixAIStyle.h"

#include "BlueprintEditor.h"
#include "BlueprintEditorModule.h"
#include "BlueprintEditorTabs.h"
#include "Framework/Docking/LayoutExtender.h"
#include "Framework/Docking/TabManager.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "Toolkits/AssetEditorToolkitMenuContext.h"
#include "ToolMenus.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Docking/SDockTab.h"

#define LOCTEXT_NAMESPACE "OrlixAI"

// The nomad spawner, the toolbar buttons and the Blueprint editor's layout slot share this id;
// they find the same tab only while it matches.
const FName FOrlixAIModule::OrlixAIPanelTabId(TEXT("OrlixAIPanel"));

namespace
{
	const TCHAR* const LevelEditorToolbar = TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar");
	const TCHAR* const AssetEditorToolbar = TEXT("AssetEditorToolbar.CommonActions");
	const TCHAR* const ToolbarSection = TEXT("OrlixAI");

	/** The live asset editor that the menu's context names, or null. */
	TSharedPtr<FAssetEditorToolkit> FindAssetEditor(const FToolMenuContext& Context)
	{
		// The context holds the toolkit weakly, so an editor closed since the menu was built pins
		// to null.
		const UAssetEditorToolkitMenuContext* EditorContext = Context.FindContext<UAssetEditorToolkitMenuContext>();
		return EditorContext ? EditorContext->Toolkit.Pin() : nullptr;
	}

	// Brings an open panel to the front, or spawns one through the manager when none is open.
	void OpenPanel(FTabManager& TabManager)
	{
		TabManager.TryInvokeTab(FTabId(FOrlixAIModule::OrlixAIPanelTabId));
	}

	/** Opens the panel in the asset editor the toolbar belongs to, or in the main window when that editor is gone. */
	void OpenPanelFromAssetEditor(const FToolMenuContext& Context)
	{
		const TSharedPtr<FAssetEditorToolkit> Editor = FindAssetEditor(Context);
		const TSharedPtr<FTabManager> TabManager = Editor ? Editor->GetTabManager() : nullptr;
		OpenPanel(TabManager ? *TabManager : *FGlobalTabmanager::Get());
	}
}

void FOrlixAIModule::RegisterTabSpawner()
{
	// CreateRaw does not keep the module alive, so the spawner has to be unregistered before the
	// module is destroyed.
	FGlobalTabmanager::Get()
		->RegisterNomadTabSpawner(OrlixAIPanelTabId, FOnSpawnTab::CreateRaw(this, &FOrlixAIModule::SpawnOrlixAITab))
		.SetDisplayName(LOCTEXT("TabTitle", "Orlix"))
		.SetTooltipText(LOCTEXT("TabTooltip", "AI-driven Blueprint editing"))
		.SetIcon(FSlateIcon(FOrlixAIStyle::GetStyleSetName(), TEXT("OrlixAI.ToolbarIcon")))
		.SetMenuType(ETabSpawnerMenuType::Enabled);
}

void FOrlixAIModule::UnregisterTabSpawner()
{
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(OrlixAIPanelTabId);
}

TSharedRef<SDockTab> FOrlixAIModule::SpawnOrlixAITab(const FSpawnTabArgs& Args)
{
	// The chat panel becomes the tab's content once it exists.
	return SNew(SDockTab).TabRole(ETabRole::NomadTab);
}

// Menus can only be extended once ToolMenus is running, so RegisterMenus runs at once if it is, or
// later from the start-up callback.
void FOrlixAIModule::RegisterToolbarButton()
{
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FOrlixAIModule::RegisterMenus));
}

void FOrlixAIModule::UnregisterToolbarButton()
{
	// UToolMenus is a UObject, and late in editor exit the object system may already be gone.
	if (!UObjectInitialized())
	{
		return;
	}
	// Drops a callback that is still waiting, which would otherwise call into a destroyed module.
	UToolMenus::UnRegisterStartupCallback(this);
	// Both tests avoid loading ToolMenus during shut-down just to remove entries from it.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")) && UToolMenus::TryGet())
	{
		UToolMenus::Get()->UnregisterOwner(this);
	}
}

void FOrlixAIModule::RegisterMenus()
{
	// Entries added while this is in scope belong to the module; UnregisterOwner later removes
	// them by the same pointer.
	FToolMenuOwnerScoped OwnerScoped(this);
	const FSlateIcon PanelIcon(FOrlixAIStyle::GetStyleSetName(), TEXT("OrlixAI.ToolbarIcon"));

	FToolMenuSection& LevelEditorSection = UToolMenus::Get()->ExtendMenu(LevelEditorToolbar)->FindOrAddSection(ToolbarSection);
	LevelEditorSection.AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("OpenOrlixAI"),
		FToolUIActionChoice(FExecuteAction::CreateLambda([]() { OpenPanel(*FGlobalTabmanager::Get()); })),
		LOCTEXT("ToolbarButton", "Orlix"), LOCTEXT("ToolbarButtonTooltip", "Open Orlix Panel"), PanelIcon));

	FToolMenuSection& AssetEditorSection = UToolMenus::Get()->ExtendMenu(AssetEditorToolbar)->FindOrAddSection(ToolbarSection);
	// One entry serves the toolbars of different asset editors, so its action takes the menu
	// context: that tells OpenPanelFromAssetEditor whose button was clicked. The level editor's
	// button needs no context, as it uses the global tab manager.
	AssetEditorSection.AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("OpenOrlixAI"),
		FToolUIActionChoice(FToolUIAction(FToolMenuExecuteAction::CreateStatic(&OpenPanelFromAssetEditor))),
		LOCTEXT("ToolbarButton", "Orlix"), LOCTEXT("ToolbarButtonTooltip", "Open Orlix Panel"), PanelIcon));
}

void FOrlixAIModule::RegisterBlueprintEditorExtension()
{
	// Loads the Blueprint editor module if necessary, because the two events live on it.
	FBlueprintEditorModule& BlueprintEditorModule = FModuleManager::LoadModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
	BlueprintEditorTabsHandle = BlueprintEditorModule.OnRegisterTabsForEditor().AddRaw(this, &FOrlixAIModule::HandleRegisterBlueprintEditorTabs);
	BlueprintEditorLayoutHandle = BlueprintEditorModule.OnRegisterLayoutExtensions().AddRaw(this, &FOrlixAIModule::HandleRegisterBlueprintEditorLayout);
}

void FOrlixAIModule::UnregisterBlueprintEditorExtension()
{
	// At shut-down Kismet may have been unloaded first, taking its events with it, and
	// GetModuleChecked would then assert.
	if (!FModuleManager::Get().IsModuleLoaded(TEXT("Kismet")))
	{
		return;
	}
	FBlueprintEditorModule& BlueprintEditorModule = FModuleManager::GetModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
	// Each handle is valid only after registration and is reset once removed, so a repeated call
	// does nothing.
	if (BlueprintEditorTabsHandle.IsValid())
	{
		BlueprintEditorModule.OnRegisterTabsForEditor().Remove(BlueprintEditorTabsHandle);
		BlueprintEditorTabsHandle.Reset();
	}
	if (BlueprintEditorLayoutHandle.IsValid())
	{
		BlueprintEditorModule.OnRegisterLayoutExtensions().Remove(BlueprintEditorLayoutHandle);
		BlueprintEditorLayoutHandle.Reset();
	}
}

// Gives the Blueprint editor being set up its own factory. The mode name is ignored, so the tab is
// offered in whichever mode raises the event.
void FOrlixAIModule::HandleRegisterBlueprintEditorTabs(FWorkflowAllowedTabSet& TabFactories, FName ModeName, TSharedPtr<FBlueprintEditor> BlueprintEditor)
{
	TabFactories.RegisterFactory(MakeShared<FOrlixAIBlueprintTabFactory>(BlueprintEditor));
}

void FOrlixAIModule::HandleRegisterBlueprintEditorLayout(FLayoutExtender& Extender)
{
	// A closed tab only reserves a place after Details: the panel stays hidden until invoked, then
	// opens there.
	Extender.ExtendLayout(FBlueprintEditorTabs::DetailsID, ELayoutExtensionPosition::After,
		FTabManager::FTab(FTabId(OrlixAIPanelTabId), ETabState::ClosedTab, ESidebarLocation::None, 0.0f));
}

#undef LOCTEXT_NAMESPACE
