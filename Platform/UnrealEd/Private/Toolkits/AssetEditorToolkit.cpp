#include "Toolkits/AssetEditorToolkit.h"
#include "Framework/Docking/TabManager.h"
#include "Toolkits/BaseToolkit.h"
#include "Widgets/Docking/SDockTab.h"

FBaseToolkit::FBaseToolkit() : ToolkitCommands(MakeShared<FUICommandList>())
{
}

void FAssetEditorToolkit::InitAssetEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, const FName AppIdentifier,
	const TArray<UObject*>& ObjectsToEdit)
{
	ToolkitMode = Mode;
	EditingObjects = ObjectsToEdit;
	MajorTab = SNew(SDockTab).TabRole(ETabRole::MajorTab);
	TabManager = FGlobalTabmanager::Get()->NewTabManager(MajorTab.ToSharedRef());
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
	return true;
}
