#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/ARFilter.h"
#include "AssetRegistry/AssetData.h"
#include "Misc/AssetRegistryInterface.h"

class UObject;
class UPackage;

namespace UE::AssetRegistry
{
	struct FDependencyQuery
	{
	};
}

/**
 * The editor's catalogue of assets: the files under the mounted content folders (read by scans and kept in
 * step with saves, renames and deletions) and the assets in memory. Queries answer in a fixed order:
 * assets in memory in the order they were made, then the files' assets in path order.
 */
class IAssetRegistry
{
public:
	virtual ~IAssetRegistry() = default;

	/** The registry of the "AssetRegistry" module, or null when the module is not loaded. */
	static IAssetRegistry* Get() { return UE::AssetRegistry::Private::IAssetRegistrySingleton::Get(); }
	static IAssetRegistry& GetChecked()
	{
		IAssetRegistry* Registry = Get();
		check(Registry);
		return *Registry;
	}

	/**
	 * The assets the filter matches. With bSkipARFilteredAssets the records the editor hides are left out: the
	 * classes Blueprints generate, which their Blueprints stand for.
	 */
	virtual bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData, bool bSkipARFilteredAssets = true) const = 0;
	virtual bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false,
		bool bSkipARFilteredAssets = true) const = 0;
	virtual bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive = false, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	virtual bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses = false) const = 0;
	virtual bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	/** The record of one asset; an invalid record when there is none. */
	virtual FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool bIncludeOnlyOnDiskAssets = false,
		bool bSkipARFilteredAssets = true) const = 0;
	virtual bool HasAssets(const FName PackagePath, const bool bRecursive = false) const = 0;

	/** Packages the package's saved objects refer to; false when the registry knows nothing of the package. */
	virtual bool GetDependencies(FName InPackageName, TArray<FName>& OutDependencies,
		UE::AssetRegistry::EDependencyCategory Category = UE::AssetRegistry::EDependencyCategory::Package,
		const UE::AssetRegistry::FDependencyQuery& Flags = UE::AssetRegistry::FDependencyQuery()) const = 0;
	/** Packages whose saved objects refer to the package. */
	virtual bool GetReferencers(FName InPackageName, TArray<FName>& OutReferencers,
		UE::AssetRegistry::EDependencyCategory Category = UE::AssetRegistry::EDependencyCategory::Package,
		const UE::AssetRegistry::FDependencyQuery& Flags = UE::AssetRegistry::FDependencyQuery()) const = 0;

	/** Class paths derived from the given ones (the given ones included), less the excluded ones and theirs. */
	virtual void GetDerivedClassNames(const TArray<FTopLevelAssetPath>& ClassNames, const TSet<FTopLevelAssetPath>& ExcludedClassNames,
		TSet<FTopLevelAssetPath>& OutDerivedClassNames) const = 0;
	virtual bool GetAncestorClassNames(FTopLevelAssetPath ClassName, TArray<FTopLevelAssetPath>& OutAncestorClassNames) const = 0;

	/** Scans every mounted content folder. Scans here always finish before they return. */
	virtual void SearchAllAssets(bool bSynchronousSearch) = 0;
	/** Scans the folders of the given long package paths ("/Game/Characters"). */
	virtual void ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan = false, bool bIgnoreDenyListScanFilters = false) = 0;
	/** Reads the given package files again. */
	virtual void ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan = false) = 0;
	virtual bool IsLoadingAssets() const = 0;
	virtual void WaitForCompletion() = 0;

	/** Tells the registry of an asset made in memory. */
	virtual void AssetCreated(UObject* NewAsset) = 0;
	/** Tells the registry an asset was deleted (its file too, when it had one). */
	virtual void AssetDeleted(UObject* DeletedAsset) = 0;
	/** Tells the registry an asset was renamed or moved from OldObjectPath. */
	virtual void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath) = 0;
	virtual void PackageDeleted(UPackage* DeletedPackage) = 0;

	DECLARE_EVENT_OneParam(IAssetRegistry, FInMemoryAssetCreatedEvent, UObject*);
	/** Broadcast when AssetCreated is told of a new asset in memory. */
	virtual FInMemoryAssetCreatedEvent& OnInMemoryAssetCreated() = 0;
	DECLARE_EVENT_OneParam(IAssetRegistry, FInMemoryAssetDeletedEvent, UObject*);
	/** Broadcast when AssetDeleted is told of an asset deleted in memory. */
	virtual FInMemoryAssetDeletedEvent& OnInMemoryAssetDeleted() = 0;
};
