/*
 * Loads the OrlixAI module through the module manager and checks what it registers with the
 * editor: a Slate style, a key binding, a nomad tab, toolbar entries and a tab in the Blueprint
 * editor's modes. The fixture gives each test its own home folder, project and server port, but
 * leaves loading to the test, which calls Load before it looks anything up. The checks then go
 * through the editor's global registries and managers, or through an editor window that the test
 * opens. Those registries are shared by the whole process, so tests close their tabs and windows,
 * and TearDown unloads the modules, before the next test starts. The last test stands outside the
 * fixture because it needs the plug-in's search path left out.
 */
#include "OrlixAIModule.h"
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"

#include "BlueprintEditor.h"
#include "BlueprintEditorModes.h"
#include "BlueprintEditorModule.h"
#include "BlueprintEditorTabs.h"
#include "EdGraph/EdGraph.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Editor/Transactor.h"
#include "GameFramework/Actor.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Docking/TabManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Styling/ISlateStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "Toolkits/AssetEditorToolkitMenuContext.h"
#include "ToolMenus.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>

namespace
{
	// One id serves two tabs: the nomad tab in the global tab manager and the panel tab in a
	// Blueprint editor's own tab manager. The tests tell them apart by the manager they ask and by
	// the tab's role.
	const FName PanelTabId(TEXT("OrlixAIPanel"));
	const FName StyleSetName(TEXT("OrlixAIStyle"));
	const FName CommandContext(TEXT("OrlixAILayout"));
	const FName LevelEditorToolbar(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"));
	const FName AssetEditorToolbar(TEXT("AssetEditorToolbar.CommonActions"));

	/** The entry of the plug-in's toolbar section of that menu, or null. */
	const FToolMenuEntry* FindToolbarEntry(FName Menu, FName Entry)
	{
		// A menu that is not registered and a menu without the section both end in null, just like
		// a missing entry, so the shut-down test can use the same lookup to show that a button is
		// gone.
		UToolMenu* ToolMenu = UToolMenus::Get()->FindMenu(Menu);
		FToolMenuSection* Section = ToolMenu ? ToolMenu->FindSection(TEXT("OrlixAI")) : nullptr;
		return Section ? Section->FindEntry(Entry) : nullptr;
	}

	/** A toolbar context that names the asset editor, as the editor builds it for an asset editor's toolbar. */
	FToolMenuContext AssetEditorContext(const TSharedPtr<FAssetEditorToolkit>& Editor)
	{
		// The context holds the editor weakly. A test can therefore drop its last reference to the
		// editor and still use the context, which then stands for an editor that has gone.
		UAssetEditorToolkitMenuContext* Context = NewObject<UAssetEditorToolkitMenuContext>();
		Context->Toolkit = Editor;
		return FToolMenuContext(Context);
	}

	/** The plug-in module loaded through the module manager (as the editor loads it) on a fresh home folder and a free port. */
	class FEditorRegistration : public ::testing::Test
	{
	protected:
		// Only the places to search are set here. The module itself starts in Load, so that a test
		// decides when start-up runs and can run it twice.
		void SetUp() override
		{
			FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
			IPluginManager::Get().AddPluginSearchPath(TEXT(ORLIX_SOURCE_DIR));
		}
		void TearDown() override
		{
			FModuleManager::Get().UnloadModulesAtShutdown();
			// The plug-in manager outlives the test. A path left in it would let the plug-in be
			// found by the test that needs it missing.
			IPluginManager::Get().RemovePluginSearchPath(TEXT(ORLIX_SOURCE_DIR));
		}

		/** Loads the plug-in after the editor modules it relies on, and lets the tool menus start up. */
		FOrlixAIModule& Load()
		{
			FModuleManager::Get().LoadModule(TEXT("ToolMenus"));
			// The reference is good only until Unload or TearDown; a test that loads again has to
			// take the new one.
			FOrlixAIModule& Module = FModuleManager::LoadModuleChecked<FOrlixAIModule>(TEXT("OrlixAI"));
			// On the first start the tool menu callbacks wait for the game thread to be pumped.
			// Without this step the toolbar entries would not be there to find.
			PumpGameThreadOnce();
			return Module;
		}
		void Unload() { FModuleManager::Get().UnloadModule(TEXT("OrlixAI")); }

		// Without a Blueprint the editor opens on nothing, which is enough for tests of tabs and
		// modes. The cast is not checked and relies on the module creating this very type. The
		// caller closes the window.
		static TSharedRef<FBlueprintEditor> OpenBlueprintEditor(UBlueprint* Blueprint = nullptr)
		{
			FBlueprintEditorModule& Kismet = FModuleManager::LoadModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
			return StaticCastSharedRef<FBlueprintEditor>(Kismet.CreateBlueprintEditor(EToolkitMode::Standalone, nullptr, Blueprint));
		}

		// The members are built in this order before SetUp and destroyed in reverse after
		// TearDown, so the folders and the port variable are in place for the module's whole life,
		// its shutdown included.
		FScopedHomeDirectory Home;
		/** Telemetry's mirror goes to the project's Saved/Logs. */
		FScopedTestProject Project;
		/** The tool server starts with the module: a free port keeps runs sharing the machine apart. */
		FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(FindFreeLoopbackPort()))};
	};
}

TEST_F(FEditorRegistration, StartUpRegistersTheStyleWithReadableToolbarIcons)
{
	Load();
	const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(StyleSetName);
	ASSERT_NE(Style, nullptr);
	struct FIcon
	{
		const TCHAR* BrushName;
		const TCHAR* File;
		double Size;
	};
	// Each brush is followed to its file. For OrlixAI.ToolbarIcon the resource name must be
	// Resources/ToolbarIcon40.png under the source folder, and the size 40 by 40. The file is
	// checked as well, since a brush can name a path where nothing exists.
	for (const FIcon& Icon : {FIcon{TEXT("OrlixAI.ToolbarIcon"), TEXT("ToolbarIcon40.png"), 40.0}, FIcon{TEXT("OrlixAI.ToolbarIcon.Small"), TEXT("ToolbarIcon20.png"), 20.0}})
	{
		const FSlateBrush* Brush = Style->GetOptionalBrush(Icon.BrushName);
		ASSERT_NE(Brush, nullptr) << TCHAR_TO_UTF8(Icon.File);
		const FString Path = Brush->GetResourceName().ToString();
		EXPECT_EQ(Path, FPaths::Combine(TEXT(ORLIX_SOURCE_DIR), TEXT("Resources"), Icon.File));
		EXPECT_TRUE(FPaths::FileExists(Path));
		EXPECT_EQ(Brush->GetImageSize(), FVector2D(Icon.Size, Icon.Size));
	}
	// The editor takes a plug-in's own icon from this fixed path and not from a style, so no brush
	// above would show that it is missing.
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(TEXT(ORLIX_SOURCE_DIR), TEXT("Resources"), TEXT("Icon128.png"))));
}

TEST_F(FEditorRegistration, TheFormatGraphCommandIsBoundToCtrlShiftL)
{
	Load();
	const TSharedPtr<FBindingContext> Context = FInputBindingManager::Get().GetContextByName(CommandContext);
	ASSERT_TRUE(Context.IsValid());
	EXPECT_EQ(Context->GetContextDesc().ToString(), FString(TEXT("OrlixAI Layout")));
	EXPECT_EQ(Context->GetStyleSetName(), StyleSetName);
	EXPECT_TRUE(Context->GetContextParent().IsNone());

	// Searching by chord proves the binding along with the command. The false asks for the chords
	// in force rather than the defaults.
	const TSharedPtr<FUICommandInfo> Command =
		FInputBindingManager::Get().GetCommandInfoFromInputChord(CommandContext, FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::L), false);
	ASSERT_TRUE(Command.IsValid());
	EXPECT_EQ(Command->GetCommandName(), FName(TEXT("FormatGraph")));
	EXPECT_EQ(Command->GetLabel().ToString(), FString(TEXT("Format Graph")));
	EXPECT_EQ(Command->GetDescription().ToString(), FString(TEXT("Auto-layout the current Blueprint graph")));
	EXPECT_EQ(Command->GetUserInterfaceType(), EUserInterfaceActionType::Button);
	EXPECT_FALSE(Command->GetDefaultChord(EMultipleKeyBindingIndex::Secondary).IsValidChord());
}

TEST_F(FEditorRegistration, TheNomadTabOpensOnceAndIsBroughtToTheFront)
{
	Load();
	const TSharedPtr<FTabSpawnerEntry> Spawner = FGlobalTabmanager::Get()->FindNomadTabSpawner(PanelTabId);
	ASSERT_TRUE(Spawner.IsValid());
	EXPECT_EQ(Spawner->GetDisplayName().ToString(), FString(TEXT("Orlix")));
	EXPECT_EQ(Spawner->GetTooltipText().ToString(), FString(TEXT("AI-driven Blueprint editing")));
	EXPECT_EQ(Spawner->GetIcon(), FSlateIcon(StyleSetName, TEXT("OrlixAI.ToolbarIcon")));
	EXPECT_EQ(Spawner->GetMenuType(), ETabSpawnerMenuType::Enabled);

	const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(PanelTabId));
	ASSERT_TRUE(Tab.IsValid());
	EXPECT_EQ(Tab->GetTabRole(), ETabRole::NomadTab);
	EXPECT_EQ(Tab->GetContent()->GetTypeAsString(), TEXT("SOrlixAIPanel")) << "the tab holds a chat panel";
	// A second invoke must return the same tab; another pointer here would mean two chat panels
	// open at once.
	EXPECT_EQ(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(PanelTabId)), Tab);
	EXPECT_TRUE(Tab->IsForeground());
	// Closed here so that no panel widget is left alive when TearDown unloads the module that made
	// it.
	Tab->RequestCloseTab();
}

TEST_F(FEditorRegistration, ToolbarButtonsOpenThePanelInTheirEditorOrInTheMainWindow)
{
	Load();
	const FToolMenuEntry* LevelEditorOpen = FindToolbarEntry(LevelEditorToolbar, TEXT("OpenOrlixAI"));
	const FToolMenuEntry* AssetEditorOpen = FindToolbarEntry(AssetEditorToolbar, TEXT("OpenOrlixAI"));
	ASSERT_NE(LevelEditorOpen, nullptr);
	ASSERT_NE(AssetEditorOpen, nullptr);
	for (const FToolMenuEntry* Entry : {LevelEditorOpen, AssetEditorOpen})
	{
		EXPECT_EQ(Entry->Type, EMultiBlockType::ToolBarButton);
		EXPECT_EQ(Entry->Label.Get().ToString(), FString(TEXT("Orlix")));
		EXPECT_EQ(Entry->ToolTip.Get().ToString(), FString(TEXT("Open Orlix Panel")));
		EXPECT_EQ(Entry->Icon.Get(), FSlateIcon(StyleSetName, TEXT("OrlixAI.ToolbarIcon")));
	}

	// An empty context names no asset editor, so the panel has to open as the nomad tab of the
	// main window.
	ASSERT_TRUE(LevelEditorOpen->TryExecuteToolUIAction(FToolMenuContext()));
	const TSharedPtr<SDockTab> MainTab = FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(PanelTabId));
	ASSERT_TRUE(MainTab.IsValid());
	EXPECT_EQ(MainTab->GetTabRole(), ETabRole::NomadTab);

	const TSharedRef<FBlueprintEditor> Editor = OpenBlueprintEditor();
	// The same kind of button, given a context that names an editor, has to open the tab in that
	// editor's tab manager. The role then is PanelTab, where the main window's is NomadTab.
	ASSERT_TRUE(AssetEditorOpen->TryExecuteToolUIAction(AssetEditorContext(Editor)));
	const TSharedPtr<SDockTab> EditorTab = Editor->GetTabManager()->FindExistingLiveTab(FTabId(PanelTabId));
	ASSERT_TRUE(EditorTab.IsValid());
	EXPECT_EQ(EditorTab->GetTabRole(), ETabRole::PanelTab);

	// An editor that has gone: the panel opens in the main window.
	MainTab->RequestCloseTab();
	// Held in a pointer and not a reference so that it can be reset below.
	TSharedPtr<FBlueprintEditor> Closed = OpenBlueprintEditor();
	const FToolMenuContext StaleContext = AssetEditorContext(Closed);
	Closed->CloseWindow();
	// Closing the window does not end the editor while the test still holds it. Only with this
	// reference dropped as well can the context's weak pointer run out.
	Closed.Reset();
	// The main tab was closed before this click, so a live tab found in the global manager
	// afterwards must come from the click.
	ASSERT_TRUE(AssetEditorOpen->TryExecuteToolUIAction(StaleContext));
	EXPECT_TRUE(FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(PanelTabId)).IsValid());

	FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(PanelTabId))->RequestCloseTab();
	EditorTab->RequestCloseTab();
	Editor->CloseWindow();
}

TEST_F(FEditorRegistration, EveryBlueprintEditorModeGetsTheAssistantTabClosedAfterDetails)
{
	FOrlixAIModule& Module = Load();
	const TSharedRef<FBlueprintEditor> Editor = OpenBlueprintEditor();

	for (const FName& ModeName : {FBlueprintEditorApplicationModes::StandardBlueprintEditorMode, FBlueprintEditorApplicationModes::BlueprintDefaultsMode})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*ModeName.ToString()));
		TArray<FTabManager::FTab> Extensions;
		Editor->GetApplicationMode(ModeName)->GetLayoutExtender()->FindExtensions(FBlueprintEditorTabs::DetailsID, ELayoutExtensionPosition::After, Extensions);
		ASSERT_EQ(Extensions.Num(), 1);
		EXPECT_EQ(Extensions[0].TabId, FTabId(PanelTabId));
		// A closed tab only reserves its place in the layout: the panel appears after Details when
		// it is invoked, and does not open by itself with the editor.
		EXPECT_EQ(Extensions[0].TabState, ETabState::ClosedTab);
		EXPECT_EQ(Extensions[0].SidebarLocation, ESidebarLocation::None);

		// A mode brings its own set of tab spawners, so the switch has to come before the invoke.
		Editor->SetCurrentMode(ModeName);
		const TSharedPtr<SDockTab> Tab = Editor->GetTabManager()->TryInvokeTab(FTabId(PanelTabId));
		ASSERT_TRUE(Tab.IsValid());
		EXPECT_EQ(Tab->GetTabRole(), ETabRole::PanelTab) << "the editor's own tab, not the nomad one";
		EXPECT_EQ(Tab->GetTabLabel().ToString(), FString(TEXT("Orlix")));
		// The module keeps a weak pointer to the Blueprint editor tab, and it has to follow the
		// tab spawned in this pass.
		EXPECT_EQ(Module.BlueprintEditorTab.Pin(), Tab);
		EXPECT_EQ(Tab->GetContent()->GetTypeAsString(), TEXT("SOrlixAIPanel")) << "the tab holds a chat panel";
		// Closed within the loop so that the next mode must spawn a tab of its own instead of
		// finding this one.
		Tab->RequestCloseTab();
	}
	Editor->CloseWindow();
}

namespace
{
	/** An asset editor that is not a Blueprint editor (a material editor, say). */
	class FOtherAssetEditor : public FAssetEditorToolkit
	{
	public:
		FName GetToolkitFName() const override { return FName(TEXT("OtherEditor")); }
		FText GetBaseToolkitName() const override { return INVTEXT("Other Editor"); }
		// Kept apart from construction: an asset editor hands out shared references to itself
		// while it is set up, and these work only once MakeShared has returned.
		void Open() { InitAssetEditor(EToolkitMode::Standalone, nullptr, GetToolkitFName(), {}); }
	};
}

TEST_F(FEditorRegistration, FormatGraphRunsOnTheFocusedGraphOfABlueprintEditorAsOneUndoStep)
{
	Load();
	LoadEditorModules();
	FScopedTestProject Project;
	UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Format"), AActor::StaticClass());
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	int32 Redraws = 0;
	Graph->AddOnGraphChangedHandler(UEdGraph::FOnGraphChanged::FDelegate::CreateLambda([&Redraws](const FEdGraphEditAction&) { ++Redraws; }));
	// Starting from an up-to-date status makes the later BS_Dirty a result of the format command
	// and not of how the Blueprint was built.
	Blueprint->Status = BS_UpToDate;
	// Empties the undo buffer, so that the queue lengths below count only format runs: 0, then 1,
	// then 2.
	GEditor->ResetTransaction(INVTEXT("set up"));

	// Ctrl+Shift+L reaches the editor's command list, which every mode's tab registration mapped once.
	const TSharedRef<FBlueprintEditor> Editor = OpenBlueprintEditor(Blueprint);
	const TSharedPtr<FUICommandInfo> Command =
		FInputBindingManager::Get().GetCommandInfoFromInputChord(CommandContext, FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::L), false);
	ASSERT_TRUE(Command.IsValid());
	ASSERT_TRUE(Editor->GetToolkitCommands()->IsActionMapped(Command));
	{
		// The capture covers just this run, in which the command is mapped but no graph has been
		// opened. It must warn once and record no undo step.
		FLogCapture Log;
		EXPECT_TRUE(Editor->GetToolkitCommands()->ExecuteAction(Command.ToSharedRef()));
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FormatFocusedGraph: no focused graph")), 1);
		EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "no graph has the focus yet";
	}
	Editor->OpenGraphAndBringToFront(Graph);
	ASSERT_TRUE(Editor->GetToolkitCommands()->ExecuteAction(Command.ToSharedRef()));
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	const FTransaction* Step = GEditor->Trans->GetTransaction(0);
	EXPECT_EQ(Step->GetTitle().ToString(), FString(TEXT("Format Graph")));
	EXPECT_TRUE(Step->ContainsObject(Graph));
	// Undo restores only the objects a transaction has recorded, so a node missing from it would
	// stay at its new position after an undo.
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		EXPECT_TRUE(Step->ContainsObject(Node)) << TCHAR_TO_UTF8(*Node->GetName());
	}
	// Counted since before the editor opened. The run without a focused graph adds nothing, and
	// the real one sends a single notification for the whole graph rather than one per node.
	EXPECT_EQ(Redraws, 1);
	EXPECT_EQ(Blueprint->Status, BS_Dirty) << "modified, and not compiled";

	// The asset-editor toolbar entry formats a Blueprint editor's focused graph, and nothing for other editors.
	const FToolMenuEntry* ToolbarEntry = FindToolbarEntry(AssetEditorToolbar, TEXT("OrlixFormatGraph"));
	ASSERT_NE(ToolbarEntry, nullptr);
	EXPECT_EQ(ToolbarEntry->Label.Get().ToString(), FString(TEXT("Format Graph")));
	EXPECT_EQ(ToolbarEntry->ToolTip.Get().ToString(), FString(TEXT("Auto-layout the current Blueprint graph (Ctrl+Shift+L)")));
	EXPECT_EQ(ToolbarEntry->Icon.Get(), FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("GraphEditor.StraightenConnections")));
	ASSERT_TRUE(ToolbarEntry->TryExecuteToolUIAction(AssetEditorContext(Editor)));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 2);
	const TSharedRef<FOtherAssetEditor> Other = MakeShared<FOtherAssetEditor>();
	Other->Open();
	// The results are not checked, because what matters for a foreign editor and for an empty
	// context is that the queue stays at 2.
	ToolbarEntry->TryExecuteToolUIAction(AssetEditorContext(Other));
	ToolbarEntry->TryExecuteToolUIAction(FToolMenuContext());
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 2);
	Other->CloseWindow();

	// A second editor maps the command in its own list; an editor that is gone leaves a command that does nothing.
	TSharedPtr<FBlueprintEditor> Second = OpenBlueprintEditor(Blueprint);
	// The graph gets the focus first, so that a command still reaching this editor would format it
	// and bring the queue to 3.
	Second->OpenGraphAndBringToFront(Graph);
	// This reference keeps the command list alive after the editor is gone, which leaves a mapped
	// action whose editor no longer exists.
	const TSharedRef<FUICommandList> SecondCommands = Second->GetToolkitCommands();
	Second->CloseWindow();
	Second.Reset();
	SecondCommands->ExecuteAction(Command.ToSharedRef());
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 2);

	// Undone transactions stay in the queue for redo, and GetUndoCount tells how many there are.
	// Two runs were recorded, by the command and by the toolbar, and undoing one gives 1.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(GEditor->Trans->GetUndoCount(), 1) << "one step per run";
	Editor->CloseWindow();
}

TEST_F(FEditorRegistration, ShutDownLeavesNothingBehindAndAStartUpAfterItWorksAgain)
{
	Load();
	Unload();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(StyleSetName), nullptr);
	EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(CommandContext).IsValid());
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(PanelTabId)).IsValid());
	EXPECT_EQ(FindToolbarEntry(LevelEditorToolbar, TEXT("OpenOrlixAI")), nullptr);
	EXPECT_EQ(FindToolbarEntry(AssetEditorToolbar, TEXT("OpenOrlixAI")), nullptr);
	// An editor opened after the shutdown shows whether the module still adds its tab to new
	// Blueprint editors.
	const TSharedRef<FBlueprintEditor> Editor = OpenBlueprintEditor();
	EXPECT_FALSE(Editor->GetTabManager()->TryInvokeTab(FTabId(PanelTabId)).IsValid());
	Editor->CloseWindow();

	Load();
	EXPECT_NE(FSlateStyleRegistry::FindSlateStyle(StyleSetName), nullptr);
	EXPECT_TRUE(FGlobalTabmanager::Get()->HasNomadTabSpawner(PanelTabId));
	EXPECT_NE(FindToolbarEntry(AssetEditorToolbar, TEXT("OpenOrlixAI")), nullptr) << "start-up callbacks run at once after the first start";
	const TSharedRef<FBlueprintEditor> Reopened = OpenBlueprintEditor();
	TArray<FTabManager::FTab> Extensions;
	// The module has started twice by now. A subscription that survived the Unload would add its
	// own extension, and the count would be 2.
	Reopened->GetCurrentModePtr()->GetLayoutExtender()->FindExtensions(FBlueprintEditorTabs::DetailsID, ELayoutExtensionPosition::After, Extensions);
	EXPECT_EQ(Extensions.Num(), 1) << "one subscription, not one per start-up";
	Reopened->CloseWindow();
}

// No plug-in search path is added here, so the module starts without a plug-in folder to take its
// icons from. The style and its brush must still exist, with a resource path outside the source
// folder.
TEST(EditorRegistrationWithoutPlugin, BrushesAreStillRegisteredWhenThePluginCannotBeFound)
{
	FScopedHomeDirectory Home;
	FScopedTestProject Project;
	FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(FindFreeLoopbackPort()))};
	FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
	const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(StyleSetName);
	ASSERT_NE(Style, nullptr);
	const FSlateBrush* Brush = Style->GetOptionalBrush(TEXT("OrlixAI.ToolbarIcon"));
	ASSERT_NE(Brush, nullptr);
	EXPECT_FALSE(Brush->GetResourceName().ToString().StartsWith(TEXT(ORLIX_SOURCE_DIR)));
	// No TearDown does this here. It comes before the end of the scope, so the modules shut down
	// while the home folder, the project and the port variable still exist.
	FModuleManager::Get().UnloadModulesAtShutdown();
}
