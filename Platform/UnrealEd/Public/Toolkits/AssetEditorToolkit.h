#pragma once

#include "CoreMinimal.h"
#include "Toolkits/BaseToolkit.h"

class IToolkitHost;
class SDockTab;
class UObject;

/**
 * An editor of one or more assets. Headless: initialising it opens its major tab in the editor's tab
 * manager and gives it a tab manager of its own; closing it closes every tab it opened.
 */
class UNREALED_API FAssetEditorToolkit : public FBaseToolkit, public TSharedFromThis<FAssetEditorToolkit>
{
public:
	bool IsAssetEditor() const override { return true; }
	const TArray<UObject*>& GetEditingObjects() const { return EditingObjects; }
	/** Closes the editor's tabs; the editor ends when its last reference goes. */
	virtual bool CloseWindow();

protected:
	void InitAssetEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, const FName AppIdentifier,
		const TArray<UObject*>& ObjectsToEdit);

private:
	TArray<UObject*> EditingObjects;
	TSharedPtr<SDockTab> MajorTab;
};
