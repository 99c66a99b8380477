/*
 * Ties an asset editor to its tabs and to the asset editor subsystem. InitAssetEditor makes the
 * major tab, a tab manager for it and then reports each edited object as opened; CloseWindow
 * closes the live tabs before it reports the editor closed. Without GEditor or the subsystem the
 * reports are skipped and the rest still runs.
 */
#include "Toolkits/AssetEditorToolkit.h"
#include "Editor.h"
#include "Framework/Docking/TabManager.h"
#include "Toolkits/BaseToolkit.h"
#include "Widgets/Docking/SDockTab.h"

bool FBaseToolkit::IsBlueprintEditor() const
{
	return false;
}

FBaseToolkit::FBaseToolkit() : ToolkitCommands(MakeShared<FUICommandList>())
{
}

void FAssetEditorToolkit::InitAssetEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, const FName AppIdentifier,
	const TArray<UObject*>& ObjectsToEdit)
{
	ToolkitMode = Mode;
	EditingObjects = ObjectsToEdit;
	MajorTab = SNew(SDockTab).TabRole(ETabRole::MajorTab);
	// The manager is made for the major tab, so the tab must exist first: ToSharedRef needs a
	// non-null pointer.
	TabManager = FGlobalTabmanager::Get()->NewTabManager(MajorTab.ToSharedRef());
	if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
	{
		for (UObject* Object : EditingObjects)
		{
			Subsystem->NotifyAssetOpened(Object, this);
		}
	}
}

FAssetEditorToolkit::~FAssetEditorToolkit()
{
	// An editor closed through CloseWindow reports again here, so NotifyEditorClosed must accept a
	// second call for the same editor.
	if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
	{
		Subsystem->NotifyEditorClosed(this);
	}
}

bool FAssetEditorToolkit::CloseWindow()
{
	if (TabManager)
	{
		for (const TSharedRef<SDockTab>& Tab : TabManager->GetLiveTabs())
		{
			Tab->RequestCloseTab();
		}
		TabManager->UnregisterAllTabSpawners();
	}
	// Last: the subsystem may hold the final reference to this editor.
	if (UAssetEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr)
	{
		Subsystem->NotifyEditorClosed(this);
	}
	return true;
}
