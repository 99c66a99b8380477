#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/** The "AssetRegistry" module: owns the registry while it is loaded. */
class FAssetRegistryModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	ASSETREGISTRY_API virtual IAssetRegistry& Get() const;

	ASSETREGISTRY_API static void AssetCreated(UObject* NewAsset);
	ASSETREGISTRY_API static void AssetDeleted(UObject* DeletedAsset);
	ASSETREGISTRY_API static void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath);
	ASSETREGISTRY_API static void PackageDeleted(UPackage* DeletedPackage);

private:
	TUniquePtr<IAssetRegistry> AssetRegistry;
};
