// The module's registrations in the editor's user interface: the nomad tab and the assistant's tab in
// Blueprint editors. Start-up and shut-down (OrlixAIModule.cpp) call them in their fixed order.

#include "OrlixAIBlueprintTabFactory.h"
#include "OrlixAIModule.h"
#include "OrlixAIStyle.h"

#include "BlueprintEditor.h"
#include "BlueprintEditorModule.h"
#include "BlueprintEditorTabs.h"
#include "Framework/Docking/LayoutExtender.h"
#include "Framework/Docking/TabManager.h"
#include "Modules/ModuleManager.h"
#include "Widgets/Docking/SDockTab.h"

#define LOCTEXT_NAMESPACE "OrlixAI"

const FName FOrlixAIModule::OrlixAIPanelTabId(TEXT("OrlixAIPanel"));

void FOrlixAIModule::RegisterTabSpawner()
{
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

void FOrlixAIModule::RegisterBlueprintEditorExtension()
{
	FBlueprintEditorModule& BlueprintEditorModule = FModuleManager::LoadModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
	BlueprintEditorTabsHandle = BlueprintEditorModule.OnRegisterTabsForEditor().AddRaw(this, &FOrlixAIModule::HandleRegisterBlueprintEditorTabs);
	BlueprintEditorLayoutHandle = BlueprintEditorModule.OnRegisterLayoutExtensions().AddRaw(this, &FOrlixAIModule::HandleRegisterBlueprintEditorLayout);
}

void FOrlixAIModule::UnregisterBlueprintEditorExtension()
{
	if (!FModuleManager::Get().IsModuleLoaded(TEXT("Kismet")))
	{
		return;
	}
	FBlueprintEditorModule& BlueprintEditorModule = FModuleManager::GetModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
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

void FOrlixAIModule::HandleRegisterBlueprintEditorTabs(FWorkflowAllowedTabSet& TabFactories, FName ModeName, TSharedPtr<FBlueprintEditor> BlueprintEditor)
{
	TabFactories.RegisterFactory(MakeShared<FOrlixAIBlueprintTabFactory>(BlueprintEditor));
}

void FOrlixAIModule::HandleRegisterBlueprintEditorLayout(FLayoutExtender& Extender)
{
	Extender.ExtendLayout(FBlueprintEditorTabs::DetailsID, ELayoutExtensionPosition::After,
		FTabManager::FTab(FTabId(OrlixAIPanelTabId), ETabState::ClosedTab, ESidebarLocation::None, 0.0f));
}

#undef LOCTEXT_NAMESPACE
