/*
 * Opens an editor on a Blueprint asset and keeps track of its modes and graph editors. Module
 * startup registers a factory with the asset editor subsystem; the factory leads through
 * CreateBlueprintEditor to InitBlueprintEditor, which builds both modes and then enters one. Each
 * mode collects tabs and layout extensions from the module's subscribers while it is constructed,
 * so a subscriber must be bound before the editor is created.
 */
#include "BlueprintEditor.h"
#include "BlueprintEditorModes.h"
#include "BlueprintEditorTabs.h"
#include "Editor.h"
#include "Engine/Blueprint.h"
#include "GraphEditor.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Templates/Casts.h"

// The text, not the member name, is the tab's identity: code that looks a tab up by literal needs
// "Inspector" here, not "DetailsID".
const FName FBlueprintEditorTabs::DetailsID(TEXT("Inspector"));
const FName FBlueprintEditorTabs::GraphEditorID(TEXT("Document"));
const FName FBlueprintEditorTabs::MyBlueprintID(TEXT("MyBlueprint"));
const FName FBlueprintEditorTabs::CompilerResultsID(TEXT("CompilerResults"));
const FName FBlueprintEditorTabs::PaletteID(TEXT("PaletteList"));

const FName FBlueprintEditorApplicationModes::StandardBlueprintEditorMode(TEXT("GraphName"));
const FName FBlueprintEditorApplicationModes::BlueprintDefaultsMode(TEXT("DefaultsName"));

FBlueprintEditorApplicationMode::FBlueprintEditorApplicationMode(TSharedPtr<FBlueprintEditor> InBlueprintEditor, FName InModeName)
	: FApplicationMode(InModeName), MyBlueprintEditor(InBlueprintEditor)
{
	FBlueprintEditorModule& BlueprintEditorModule = FModuleManager::LoadModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
	// Subscribers fill the tab set by reference. They are called once per mode, so twice for each
	// editor, and tell the calls apart by InModeName.
	BlueprintEditorModule.OnRegisterTabsForEditor().Broadcast(BlueprintEditorTabFactories, InModeName, InBlueprintEditor);
	BlueprintEditorModule.OnRegisterLayoutExtensions().Broadcast(*LayoutExtender);
}

void FBlueprintEditorApplicationMode::RegisterTabFactories(TSharedPtr<FTabManager> InTabManager)
{
	// The mode holds its editor weakly, so it does not keep the editor alive; once the editor is
	// gone, no tabs are pushed.
	if (TSharedPtr<FBlueprintEditor> Editor = MyBlueprintEditor.Pin())
	{
		Editor->PushTabFactories(BlueprintEditorTabFactories);
	}
}

void FBlueprintEditor::InitBlueprintEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
	const TArray<UBlueprint*>& InBlueprints, bool bShouldOpenInDefaultsMode)
{
	Blueprints = InBlueprints;
	// The edited Blueprints are the toolkit's objects, so the asset editor subsystem lists them as edited.
	TArray<UObject*> ObjectsToEdit;
	for (UBlueprint* Blueprint : Blueprints)
	{
		ObjectsToEdit.Add(Blueprint);
	}
	InitAssetEditor(Mode, InitToolkitHost, GetToolkitFName(), ObjectsToEdit);

	// AsShared needs an editor already owned by a shared pointer, so this method cannot run from
	// the constructor.
	TSharedPtr<FBlueprintEditor> Self = StaticCastSharedRef<FBlueprintEditor>(AsShared());
	for (const FName& ModeName : {FBlueprintEditorApplicationModes::StandardBlueprintEditorMode, FBlueprintEditorApplicationModes::BlueprintDefaultsMode})
	{
		AddApplicationMode(ModeName, MakeShared<FBlueprintEditorApplicationMode>(Self, ModeName));
	}
	SetCurrentMode(bShouldOpenInDefaultsMode ? FBlueprintEditorApplicationModes::BlueprintDefaultsMode : FBlueprintEditorApplicationModes::StandardBlueprintEditorMode);
}

UBlueprint* FBlueprintEditor::GetBlueprintObj() const
{
	// With none or several Blueprints there is no single answer, so the result is null.
	return Blueprints.Num() == 1 ? Blueprints[0] : nullptr;
}

UEdGraph* FBlueprintEditor::GetFocusedGraph() const
{
	TSharedPtr<SGraphEditor> Focused = FocusedGraphEdPtr.Pin();
	return Focused ? Focused->GetCurrentGraph() : nullptr;
}

TSharedPtr<SGraphEditor> FBlueprintEditor::OpenGraphAndBringToFront(UEdGraph* Graph, bool bSetFocus)
{
	if (!Graph)
	{
		return nullptr;
	}
	TSharedRef<SGraphEditor>* Existing = GraphEditors.FindByPredicate([Graph](const TSharedRef<SGraphEditor>& Editor) { return Editor->GetCurrentGraph() == Graph; });
	// Copying the reference out matters: Existing points into GraphEditors, and a later Add may
	// move the array's elements.
	TSharedRef<SGraphEditor> GraphEditor = Existing ? *Existing : SNew(SGraphEditor).GraphToEdit(Graph);
	if (!Existing)
	{
		GraphEditors.Add(GraphEditor);
	}
	if (bSetFocus)
	{
		// Without bSetFocus the earlier focus stays, so GetFocusedGraph may still return another
		// graph.
		FocusedGraphEdPtr = GraphEditor;
	}
	return GraphEditor;
}

bool FBlueprintEditor::CloseWindow()
{
	FocusedGraphEdPtr.Reset();
	GraphEditors.Reset();
	return IBlueprintEditor::CloseWindow();
}

TSharedRef<IBlueprintEditor> FBlueprintEditorModule::CreateBlueprintEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
	UBlueprint* Blueprint, bool bShouldOpenInDefaultsMode)
{
	TSharedRef<FBlueprintEditor> NewBlueprintEditor = MakeShared<FBlueprintEditor>();
	NewBlueprintEditor->InitBlueprintEditor(Mode, InitToolkitHost, {Blueprint}, bShouldOpenInDefaultsMode);
	return NewBlueprintEditor;
}

void FBlueprintEditorModule::StartupModule()
{
	if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
	{
		// The lambda captures this, so ShutdownModule has to unregister it before the module
		// object goes away.
		Subsystem->RegisterEditorFactory(UBlueprint::StaticClass(), [this](UObject* Asset) -> TSharedPtr<FAssetEditorToolkit> {
			// The downcast is unchecked, so an override of CreateBlueprintEditor must still return
			// an FBlueprintEditor.
			return StaticCastSharedRef<FBlueprintEditor>(CreateBlueprintEditor(EToolkitMode::Standalone, nullptr, CastChecked<UBlueprint>(Asset)));
		});
	}
}

void FBlueprintEditorModule::ShutdownModule()
{
	if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
	{
		Subsystem->UnregisterEditorFactory(UBlueprint::StaticClass());
	}
}

// The name must match the "Kismet" that the mode constructor passes to LoadModuleChecked.
IMPLEMENT_MODULE(FBlueprintEditorModule, Kismet)
