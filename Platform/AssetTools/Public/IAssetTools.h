#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UClass;
class UFactory;

/** One asset to rename or move: the asset, its new folder ("/Game/Characters") and its new name. */
struct FAssetRenameData
{
	FAssetRenameData() = default;
	FAssetRenameData(const TWeakObjectPtr<UObject>& InAsset, const FString& InNewPackagePath, const FString& InNewName)
		: Asset(InAsset), NewPackagePath(InNewPackagePath), NewName(InNewName)
	{
	}

	TWeakObjectPtr<UObject> Asset;
	FString NewPackagePath;
	FString NewName;
};

/** The editor's asset operations: making, copying and renaming assets as the content browser does. */
class IAssetTools
{
public:
	virtual ~IAssetTools() = default;

	/**
	 * Makes the asset AssetName in the folder PackagePath through the factory, registers it with the asset registry
	 * and marks its package dirty. Null when the name is taken in memory or on disk (nothing is replaced), when the
	 * package name is not valid, or when the factory makes nothing.
	 */
	virtual UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory,
		FName CallingContext = NAME_None) = 0;

	/** A deep copy of OriginalObject as AssetName in PackagePath, registered and dirty; null when the name is taken (letter case ignored). */
	virtual UObject* DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) = 0;

	/**
	 * Renames or moves the assets with their packages; nothing moves when any target is taken (letter case ignored)
	 * or invalid. A saved asset moves on disk: its new package is written first, then the old file goes, unless
	 * other packages refer to the asset, when a redirector to it is written at the old path so that they keep
	 * loading. An asset whose new file cannot be written stays where it was, and the result is false.
	 */
	virtual bool RenameAssets(const TArray<FAssetRenameData>& AssetsAndNames) = 0;
};
