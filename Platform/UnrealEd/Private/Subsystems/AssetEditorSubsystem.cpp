/*
 * Opens, finds and closes asset editors. Factories registered per class create the editors,
 * OwnedEditors keeps those created here alive, and OpenedAssets pairs assets with the instances
 * showing them. Opening an asset does not fill OpenedAssets itself: that happens in
 * NotifyAssetOpened, and NotifyEditorClosed undoes it, so lookups depend on both being called.
 */
#include "Subsystems/AssetEditorSubsystem.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "UObject/Class.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAssetEditorSubsystem, UObject, {})

bool UAssetEditorSubsystem::OpenEditorForAsset(UObject* Asset, const EToolkitMode::Type, TSharedPtr<IToolkitHost>, const bool, EAssetTypeActivationOpenedMethod)
{
	if (!Asset)
	{
		return false;
	}
	// An asset that is already open has its window focused instead of getting a second editor.
	if (FindEditorForAsset(Asset, true))
	{
		return true;
	}
	// The editor of the most derived registered class wins (a Widget Blueprint opens in its own editor, not in
	// the Blueprint editor), whatever the order the editor modules started in.
	const TPair<UClass*, FEditorFactory>* Best = nullptr;
	for (const TPair<UClass*, FEditorFactory>& Entry : EditorFactories)
	{
		// All matching classes are ancestors of the asset's class or that class itself, so they
		// lie on one chain. If B derives from A, B wins in either order: after A it replaces it,
		// and after B, A is no child of B and is passed over.
		if (Asset->IsA(Entry.Key) && (!Best || Entry.Key->IsChildOf(Best->Key)))
		{
			Best = &Entry;
		}
	}
	if (!Best)
	{
		return false;
	}
	TSharedPtr<FAssetEditorToolkit> Editor = Best->Value(Asset);
	// A factory may return null; nothing is kept then and the call reports failure.
	if (Editor)
	{
		OwnedEditors.Add(Editor);
	}
	return Editor.IsValid();
}

IAssetEditorInstance* UAssetEditorSubsystem::FindEditorForAsset(UObject* Asset, bool bFocusIfOpen)
{
	for (const TPair<UObject*, IAssetEditorInstance*>& Entry : OpenedAssets)
	{
		if (Entry.Key == Asset)
		{
			if (bFocusIfOpen)
			{
				Entry.Value->FocusWindow(Asset);
			}
			return Entry.Value;
		}
	}
	return nullptr;
}

void UAssetEditorSubsystem::CloseAllEditorsForAsset(UObject* Asset)
{
	// Gathered before closing, because closing a window can lead to NotifyEditorClosed, which
	// removes entries from the array being walked. AddUnique keeps an instance from being closed
	// twice.
	TArray<IAssetEditorInstance*> ToClose;
	for (const TPair<UObject*, IAssetEditorInstance*>& Entry : OpenedAssets)
	{
		if (Entry.Key == Asset)
		{
			ToClose.AddUnique(Entry.Value);
		}
	}
	for (IAssetEditorInstance* Instance : ToClose)
	{
		Instance->CloseWindow();
	}
}

TArray<UObject*> UAssetEditorSubsystem::GetAllEditedAssets()
{
	TArray<UObject*> Assets;
	for (const TPair<UObject*, IAssetEditorInstance*>& Entry : OpenedAssets)
	{
		// An asset shown by several editors has several entries but is listed once.
		Assets.AddUnique(Entry.Key);
	}
	return Assets;
}

void UAssetEditorSubsystem::NotifyAssetOpened(UObject* Asset, IAssetEditorInstance* Instance)
{
	if (Asset && Instance)
	{
		OpenedAssets.Add(TPair<UObject*, IAssetEditorInstance*>{Asset, Instance});
	}
}

void UAssetEditorSubsystem::NotifyEditorClosed(IAssetEditorInstance* Instance)
{
	OpenedAssets.RemoveAll([Instance](const TPair<UObject*, IAssetEditorInstance*>& Entry) { return Entry.Value == Instance; });
	// The last reference may be this list's: release it once the caller is done with the editor.
	TArray<TSharedPtr<FAssetEditorToolkit>> Released;
	// Going backwards keeps the indices still to be visited valid when RemoveAt shifts later
	// elements down.
	for (int32 Index = OwnedEditors.Num() - 1; Index >= 0; --Index)
	{
		// Cast to the interface before comparing, since a base part's address can differ from that
		// of the whole object.
		if (static_cast<IAssetEditorInstance*>(OwnedEditors[Index].Get()) == Instance)
		{
			Released.Add(OwnedEditors[Index]);
			OwnedEditors.RemoveAt(Index);
		}
	}
}

void UAssetEditorSubsystem::RegisterEditorFactory(UClass* AssetClass, FEditorFactory Factory)
{
	// Dropping the earlier entry leaves one factory per class, so the latest registration wins.
	UnregisterEditorFactory(AssetClass);
	EditorFactories.Add(TPair<UClass*, FEditorFactory>{AssetClass, MoveTemp(Factory)});
}

void UAssetEditorSubsystem::UnregisterEditorFactory(UClass* AssetClass)
{
	EditorFactories.RemoveAll([AssetClass](const TPair<UClass*, FEditorFactory>& Entry) { return Entry.Key == AssetClass; });
}
