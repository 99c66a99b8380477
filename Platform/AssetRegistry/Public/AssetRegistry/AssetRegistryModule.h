/*
 * Ties the registry's lifetime to the module's and passes asset notices on to it through the
 * singleton pointer that start-up sets and shut-down clears.
 */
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

	/* Reads the singleton, not the member below, so a call before start-up or after shut-down
	   fails the check. */
	virtual IAssetRegistry& Get() const { return IAssetRegistry::GetChecked(); }

	static void AssetCreated(UObject* NewAsset) { IAssetRegistry::GetChecked().AssetCreated(NewAsset); }
	static void AssetDeleted(UObject* DeletedAsset) { IAssetRegistry::GetChecked().AssetDeleted(DeletedAsset); }
	/* RenamedAsset already bears its new path here, so callers save OldObjectPath before renaming. */
	static void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath) { IAssetRegistry::GetChecked().AssetRenamed(RenamedAsset, OldObjectPath); }
	static void PackageDeleted(UPackage* DeletedPackage) { IAssetRegistry::GetChecked().PackageDeleted(DeletedPackage); }

private:
	TUniquePtr<IAssetRegistry> AssetRegistry;
};
