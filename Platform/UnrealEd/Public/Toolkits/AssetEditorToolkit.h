#pragma once

#include "CoreMinimal.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Toolkits/BaseToolkit.h"

class IToolkitHost;
class SDockTab;
class UObject;

/**
 * An editor of one or more assets. Headless: initialising it opens its major tab in the editor's tab
 * manager and gives it a tab manager of its own, and registers it with the asset editor subsystem for the assets it
 * edits; closing it closes every tab it opened and unregisters it.
 */
class FAssetEditorToolkit : public FBaseToolkit, public IAssetEditorInstance, public TSharedFromThis<FAssetEditorToolkit>
{
public:
	TSharedPtr<FTabManager> GetTabManager() { return TabManager; }
	UNREALED_API ~FAssetEditorToolkit() override;

	UNREALED_API bool IsAssetEditor() const override { return true; }
	UNREALED_API FName GetEditorName() const override { return GetToolkitFName(); }
	UNREALED_API void FocusWindow(UObject* ObjectToFocusOn = nullptr) override {}
	/** Closes the editor's tabs; the editor ends when its last reference goes. */
	UNREALED_API bool CloseWindow() override;

protected:
	UNREALED_API void InitAssetEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, const FName AppIdentifier,
		const TArray<UObject*>& ObjectsToEdit);
	UNREALED_API const TArray<UObject*>& GetEditingObjects() const { return EditingObjects; }

private:
	TArray<UObject*> EditingObjects;
	TSharedPtr<SDockTab> MajorTab;
};
