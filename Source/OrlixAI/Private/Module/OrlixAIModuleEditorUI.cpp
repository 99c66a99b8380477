// The module's registrations in the editor's user interface: the nomad tab, the toolbar entries, the
// assistant's tab in Blueprint editors and the Format Graph operation. Start-up and shut-down (OrlixAIModule.cpp) call them in their fixed order.

#include "Module/OrlixAIBlueprintTabFactory.h"
#include "OrlixAILayout.h"
#include "OrlixAILayoutCommands.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "OrlixAIStyle.h"
#include "Panel/SOrlixAIPanel.h"

#include "BlueprintEditor.h"
#include "BlueprintEditorModule.h"
#include "BlueprintEditorTabs.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "Framework/Docking/LayoutExtender.h"
#include "Framework/Docking/TabManager.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Modules/ModuleManager.h"
#include "ScopedTransaction.h"
#include "Styling/AppStyle.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "Toolkits/AssetEditorToolkitMenuContext.h"
#include "ToolMenus.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Docking/SDockTab.h"
#include "WorkflowOrientedApp/WorkflowTabManager.h"

#define LOCTEXT_NAMESPACE "OrlixAI"

// The same id names the nomad tab, the closed slot in the Blueprint editor layout and the tab that
// OpenPanel invokes, so a change here moves all three together.
const FName FOrlixAIModule::OrlixAIPanelTabId(TEXT("OrlixAIPanel"));

namespace
{
	// Menus are found by these names at run time. A misspelt one still compiles, but the buttons
	// would not appear on the intended toolbar.
	const TCHAR* const LevelEditorToolbar = TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar");
	const TCHAR* const AssetEditorToolbar = TEXT("AssetEditorToolbar.CommonActions");
	const TCHAR* const ToolbarSection = TEXT("OrlixAI");

	/** The live asset editor that the menu's context names, or null. */
	TSharedPtr<FAssetEditorToolkit> FindAssetEditor(const FToolMenuContext& Context)
	{
		// The context holds the toolkit weakly, so Pin gives null once that editor has closed;
		// callers must test the result.
		const UAssetEditorToolkitMenuContext* EditorContext = Context.FindContext<UAssetEditorToolkitMenuContext>();
		return EditorContext ? EditorContext->Toolkit.Pin() : nullptr;
	}

	// The tab manager passed in decides where the panel appears: the global one opens the nomad
	// tab, an asset editor's own one looks the id up within that editor.
	void OpenPanel(FTabManager& TabManager)
	{
		TabManager.TryInvokeTab(FTabId(FOrlixAIModule::OrlixAIPanelTabId));
	}

	/** Opens the panel in the asset editor the toolbar belongs to, or in the main window when that editor is gone. */
	void OpenPanelFromAssetEditor(const FToolMenuContext& Context)
	{
		const TSharedPtr<FAssetEditorToolkit> Editor = FindAssetEditor(Context);
		const TSharedPtr<FTabManager> TabManager = Editor ? Editor->GetTabManager() : nullptr;
		// A missing context, a closed editor and an editor without a tab manager all end at the
		// global tab manager, so the button still opens a panel.
		OpenPanel(TabManager ? *TabManager : *FGlobalTabmanager::Get());
	}

	/** Formats the focused graph of the Blueprint editor the toolbar belongs to; other asset editors have none. */
	void FormatGraphFromAssetEditor(const FToolMenuContext& Context)
	{
		const TSharedPtr<FAssetEditorToolkit> Editor = FindAssetEditor(Context);
		// The static cast checks nothing at run time, so IsBlueprintEditor has to be asked before
		// it.
		if (Editor && Editor->IsBlueprintEditor())
		{
			FOrlixAIModule::FormatFocusedGraph(StaticCastSharedPtr<FBlueprintEditor>(Editor)->GetFocusedGraph());
		}
	}
}

void FOrlixAIModule::RegisterTabSpawner()
{
	// CreateRaw keeps a bare pointer to the module, so UnregisterTabSpawner must run before the
	// module object is destroyed.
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
	return SNew(SDockTab)
		.TabRole(ETabRole::NomadTab)
		[
			SNew(SOrlixAIPanel)
		];
}

void FOrlixAIModule::RegisterToolbarButton()
{
	// The callback runs at once when the tool menus are already up, and otherwise when they start,
	// so this may be called early in start-up.
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FOrlixAIModule::RegisterMenus));
}

void FOrlixAIModule::UnregisterToolbarButton()
{
	// UToolMenus is a UObject. Late in engine exit the object system may already be gone, and
	// nothing here could be touched then.
	if (!UObjectInitialized())
	{
		return;
	}
	// Drops the callback first, in case the menus never started and it is still waiting with a
	// pointer to this module.
	UToolMenus::UnRegisterStartupCallback(this);
	// Both tests keep shut-down from bringing up ToolMenus merely to remove entries from it.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")) && UToolMenus::TryGet())
	{
		// Removes by owner rather than by name, which works because RegisterMenus adds its entries
		// under the same owner.
		UToolMenus::Get()->UnregisterOwner(this);
	}
}

void FOrlixAIModule::RegisterMenus()
{
	// Until this goes out of scope, each entry added is tagged with this module as its owner.
	// Entries added outside the scope would survive UnregisterToolbarButton.
	FToolMenuOwnerScoped OwnerScoped(this);
	const FSlateIcon PanelIcon(FOrlixAIStyle::GetStyleSetName(), TEXT("OrlixAI.ToolbarIcon"));

	FToolMenuSection& LevelEditorSection = UToolMenus::Get()->ExtendMenu(LevelEditorToolbar)->FindOrAddSection(ToolbarSection);
	// The main window needs no menu context, so a plain execute action with the global tab manager
	// is enough.
	LevelEditorSection.AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("OpenOrlixAI"),
		FToolUIActionChoice(FExecuteAction::CreateLambda([]() { OpenPanel(*FGlobalTabmanager::Get()); })),
		LOCTEXT("ToolbarButton", "Orlix"), LOCTEXT("ToolbarButtonTooltip", "Open Orlix Panel"), PanelIcon));

	FToolMenuSection& AssetEditorSection = UToolMenus::Get()->ExtendMenu(AssetEditorToolbar)->FindOrAddSection(ToolbarSection);
	// FToolMenuExecuteAction hands the menu context to the handler when clicked. One registered
	// entry can thus serve many open editors and still find the one it was clicked in.
	AssetEditorSection.AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("OpenOrlixAI"),
		FToolUIActionChoice(FToolUIAction(FToolMenuExecuteAction::CreateStatic(&OpenPanelFromAssetEditor))),
		LOCTEXT("ToolbarButton", "Orlix"), LOCTEXT("ToolbarButtonTooltip", "Open Orlix Panel"), PanelIcon));
	// This section belongs to the toolbar shared by asset editors, so the button can also show
	// where there is no Blueprint graph; the handler then does nothing.
	AssetEditorSection.AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("OrlixFormatGraph"),
		FToolUIActionChoice(FToolUIAction(FToolMenuExecuteAction::CreateStatic(&FormatGraphFromAssetEditor))),
		LOCTEXT("FormatGraphButton", "Format Graph"), LOCTEXT("FormatGraphButtonTooltip", "Auto-layout the current Blueprint graph (Ctrl+Shift+L)"),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("GraphEditor.StraightenConnections"))));
}

void FOrlixAIModule::RegisterBlueprintEditorExtension()
{
	// Loads the Blueprint editor's module if it is not up yet. The two handles are kept because
	// removing these raw bindings later needs them.
	FBlueprintEditorModule& BlueprintEditorModule = FModuleManager::LoadModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
	BlueprintEditorTabsHandle = BlueprintEditorModule.OnRegisterTabsForEditor().AddRaw(this, &FOrlixAIModule::HandleRegisterBlueprintEditorTabs);
	BlueprintEditorLayoutHandle = BlueprintEditorModule.OnRegisterLayoutExtensions().AddRaw(this, &FOrlixAIModule::HandleRegisterBlueprintEditorLayout);
}

void FOrlixAIModule::UnregisterBlueprintEditorExtension()
{
	// At shut-down the Blueprint editor's module may have gone first, taking its delegates along;
	// GetModuleChecked would then stop at a check.
	if (!FModuleManager::Get().IsModuleLoaded(TEXT("Kismet")))
	{
		return;
	}
	FBlueprintEditorModule& BlueprintEditorModule = FModuleManager::GetModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
	if (BlueprintEditorTabsHandle.IsValid())
	{
		// Removing and then resetting the handle makes a repeated call do nothing.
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
	// The tab factory is registered even when no editor is given; only the shortcut mapping below
	// needs one.
	TabFactories.RegisterFactory(MakeShared<FOrlixAIBlueprintTabFactory>(BlueprintEditor));
	if (!BlueprintEditor)
	{
		return;
	}
	// Every mode of an editor asks for tabs; its command list maps Format Graph once.
	const TSharedRef<FUICommandList> Commands = BlueprintEditor->GetToolkitCommands();
	const TSharedPtr<FUICommandInfo> FormatGraph = FOrlixAILayoutCommands::Get().FormatGraph;
	if (!Commands->IsActionMapped(FormatGraph))
	{
		// The editor owns this command list, so a shared pointer in the lambda would form a cycle
		// and keep the closed editor alive.
		const TWeakPtr<FBlueprintEditor> WeakEditor = BlueprintEditor;
		Commands->MapAction(FormatGraph, FExecuteAction::CreateLambda([WeakEditor]() {
			if (const TSharedPtr<FBlueprintEditor> Editor = WeakEditor.Pin())
			{
				FormatFocusedGraph(Editor->GetFocusedGraph());
			}
		}));
	}
}

void FOrlixAIModule::HandleRegisterBlueprintEditorLayout(FLayoutExtender& Extender)
{
	// A closed tab only reserves the place after Details: the panel does not open by itself, but
	// lands there when invoked.
	Extender.ExtendLayout(FBlueprintEditorTabs::DetailsID, ELayoutExtensionPosition::After,
		FTabManager::FTab(FTabId(OrlixAIPanelTabId), ETabState::ClosedTab));
}

void FOrlixAIModule::FormatFocusedGraph(UEdGraph* Graph)
{
	if (!Graph)
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("FormatFocusedGraph: no focused graph"));
		return;
	}
	// One undo step holds every node's old position.
	const FScopedTransaction Transaction(LOCTEXT("FormatGraphTx", "Format Graph"));
	// Modify records the present state into the open transaction, so these calls must come after
	// the transaction starts and before the layout moves anything.
	Graph->Modify();
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		if (Node)
		{
			Node->Modify();
		}
	}
	FOrlixAILayout::FormatNodes(Graph, {}, false, false);
	// Sent after the nodes have moved, so that open views of the graph pick up the new positions.
	Graph->NotifyGraphChanged();
	if (UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForGraph(Graph))
	{
		// Moving nodes changes no logic, so the Blueprint is marked modified without the heavier
		// structural change that would regenerate its skeleton class.
		FBlueprintEditorUtils::MarkBlueprintAsModified(Blueprint);
	}
}

#undef LOCTEXT_NAMESPACE
