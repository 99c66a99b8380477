/*
 * Builds the tab that hosts the assistant panel in a Blueprint editor. The constructor sets its
 * id, label and menu texts; the base class's SpawnTab makes the tab, and the override then records
 * it in the module.
 */
#include "Module/OrlixAIBlueprintTabFactory.h"
#include "OrlixAIModule.h"
#include "OrlixAIStyle.h"
#include "Modules/ModuleManager.h"
#include "Panel/SOrlixAIPanel.h"

#define LOCTEXT_NAMESPACE "OrlixAI"

FOrlixAIBlueprintTabFactory::FOrlixAIBlueprintTabFactory(TSharedPtr<FAssetEditorToolkit> InHostingApp)
	: FWorkflowTabFactory(FOrlixAIModule::OrlixAIPanelTabId, InHostingApp)
{
	TabLabel = LOCTEXT("TabTitle", "Orlix");
	TabIcon = FSlateIcon(FOrlixAIStyle::GetStyleSetName(), TEXT("OrlixAI.ToolbarIcon"));
	bIsSingleton = true;
	ViewMenuDescription = LOCTEXT("TabTitle", "Orlix");
	ViewMenuTooltip = LOCTEXT("TabTooltip", "AI-driven Blueprint editing");
}

TSharedRef<SDockTab> FOrlixAIBlueprintTabFactory::SpawnTab(const FWorkflowTabSpawnInfo& Info) const
{
	TSharedRef<SDockTab> Tab = FWorkflowTabFactory::SpawnTab(Info);
	// GetModuleChecked asserts unless the module is already loaded. Each spawn overwrites the
	// record, so the latest tab is kept.
	FModuleManager::GetModuleChecked<FOrlixAIModule>(TEXT("OrlixAI")).BlueprintEditorTab = Tab;
	return Tab;
}

TSharedRef<SWidget> FOrlixAIBlueprintTabFactory::CreateTabBody(const FWorkflowTabSpawnInfo& Info) const
{
	return SNew(SOrlixAIPanel);
}

#undef LOCTEXT_NAMESPACE
