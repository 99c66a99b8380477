/*
 * Deletes assets by announcing each to the asset registry, retiring it in memory and removing its
 * package file once the package holds no other asset. A package that still holds assets is only
 * marked dirty, so its file stays as it is until the package is saved.
 */
#include "ObjectTools.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"

DEFINE_LOG_CATEGORY_STATIC(LogObjectTools, Log, All);

namespace
{
	/** Takes an asset out of use, with the classes it generated (a Blueprint's classes go with it). */
	void ObjectToolsRetireAsset(UObject* Asset)
	{
		TArray<UObject*> Retired = {Asset};
		// The final false limits the walk to objects directly inside the package, and changes wait
		// until the walk is over.
		ForEachObjectWithOuter(Asset->GetOutermost(), [Asset, &Retired](UObject* Object) {
			const UClass* Class = Cast<UClass>(Object);
			if (Class && Class->ClassGeneratedBy == Asset)
			{
				Retired.Add(Object);
			}
		}, false);
		for (UObject* Object : Retired)
		{
			Object->ClearFlags(RF_Standalone | RF_Public);
			Object->MarkAsGarbage();
		}
	}
}

namespace ObjectTools
{
	int32 DeleteAssets(const TArray<FAssetData>& AssetsToDelete, bool bShowConfirmation)
	{
		int32 NumDeleted = 0;
		for (const FAssetData& AssetData : AssetsToDelete)
		{
			UObject* Asset = AssetData.GetAsset();
			// An entry whose asset cannot be obtained is skipped and not counted.
			if (!Asset)
			{
				continue;
			}
			UPackage* Package = Asset->GetOutermost();
			FAssetRegistryModule::AssetDeleted(Asset);
			ObjectToolsRetireAsset(Asset);
			++NumDeleted;
			// Tested after retiring, so that the asset just removed no longer counts as content.
			if (!Package->GetAssets().IsEmpty())
			{
				Package->SetDirtyFlag(true);
				continue;
			}
			FString Filename = Package->GetLoadedFilename();
			// A package without a recorded file is looked up by name; if none is found, there is
			// no file to delete.
			if (Filename.IsEmpty())
			{
				FPackageName::DoesPackageExist(Package->GetName(), &Filename);
			}
			if (!Filename.IsEmpty() && FPaths::FileExists(Filename) && !IFileManager::Get().Delete(*Filename, false, true, true))
			{
				UE_LOG(LogObjectTools, Warning, TEXT("Could not delete %s"), *Filename);
			}
			Package->SetLoadedFilename(FString());
			Package->SetDirtyFlag(false);
			FAssetRegistryModule::PackageDeleted(Package);
		}
		return NumDeleted;
	}
}
