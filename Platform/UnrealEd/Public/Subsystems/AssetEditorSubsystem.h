#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Toolkits/IToolkit.h"
#include "AssetTypeActivationOpenedMethod.h"

class FAssetEditorToolkit;

/** An open asset editor, as the asset editor subsystem knows it. */
class IAssetEditorInstance
{
public:
	virtual ~IAssetEditorInstance() = default;

	/** The kind of editor ("MaterialEditor", "BlueprintEditor"). */
	virtual FName GetEditorName() const = 0;
	virtual void FocusWindow(UObject* ObjectToFocusOn = nullptr) = 0;
	virtual bool CloseWindow() = 0;
};

/**
 * Which asset editors are open for which assets. Asset editors register themselves when they open and go away
 * when they close; opening an asset asks the editor factory registered for its class.
 */
class UAssetEditorSubsystem : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAssetEditorSubsystem, UObject, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	/** Makes an editor for an asset; the editor registers itself while it initialises. */
	using FEditorFactory = TFunction<TSharedPtr<FAssetEditorToolkit>(UObject* Asset)>;

	UNREALED_API UAssetEditorSubsystem() = default;

	/**
	 * Opens the editor for the asset, or focuses the one already open; false when no editor edits its class. The
	 * stand-in has no level editor to host a world-centric editor and no read-only editors: each opens standalone,
	 * for editing, without a progress window.
	 */
	UNREALED_API bool OpenEditorForAsset(UObject* Asset, const EToolkitMode::Type ToolkitMode = EToolkitMode::Standalone,
		TSharedPtr<IToolkitHost> OpenedFromLevelEditor = TSharedPtr<IToolkitHost>(), const bool bShowProgressWindow = true,
		EAssetTypeActivationOpenedMethod OpenedMethod = EAssetTypeActivationOpenedMethod::Edit);
	/** The editor open for the asset, or null; brings it to the front when bFocusIfOpen. */
	UNREALED_API IAssetEditorInstance* FindEditorForAsset(UObject* Asset, bool bFocusIfOpen);
	UNREALED_API void CloseAllEditorsForAsset(UObject* Asset);
	UNREALED_API TArray<UObject*> GetAllEditedAssets();

	UNREALED_API void NotifyAssetOpened(UObject* Asset, IAssetEditorInstance* Instance);
	UNREALED_API void NotifyEditorClosed(IAssetEditorInstance* Instance);

	/** Editor modules register the editor of their asset class when they start. */
	ORLIX_STANDIN_API void RegisterEditorFactory(UClass* AssetClass, FEditorFactory Factory);
	ORLIX_STANDIN_API void UnregisterEditorFactory(UClass* AssetClass);

private:
	TArray<TPair<UObject*, IAssetEditorInstance*>> OpenedAssets;
	/** The editors this subsystem opened, kept until they close. */
	TArray<TSharedPtr<FAssetEditorToolkit>> OwnedEditors;
	TArray<TPair<UClass*, FEditorFactory>> EditorFactories;
};
