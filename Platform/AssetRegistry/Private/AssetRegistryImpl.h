#pragma once

#include "AssetRegistry/IAssetRegistry.h"
#include "CoreMinimal.h"

class UPackage;

DECLARE_LOG_CATEGORY_EXTERN(LogAssetRegistry, Log, All);

/**
 * The registry behind FAssetRegistryModule. Files are read through their summaries (no objects are made);
 * assets in memory are read from the objects at query time, so one made and not yet saved is found too.
 */
class FAssetRegistryImpl final : public IAssetRegistry
{
public:
	/** Saves update the registry between these two calls (the module's start-up and shut-down). */
	void StartFollowingSaves();
	void StopFollowingSaves();

	bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData, bool bSkipARFilteredAssets = true) const override;
	bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false,
		bool bSkipARFilteredAssets = true) const override;
	bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive = false, bool bIncludeOnlyOnDiskAssets = false) const override;
	bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses = false) const override;
	bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const override;
	FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool bIncludeOnlyOnDiskAssets = false, bool bSkipARFilteredAssets = true) const override;
	bool HasAssets(const FName PackagePath, const bool bRecursive = false) const override;
	bool GetDependencies(FName InPackageName, TArray<FName>& OutDependencies, UE::AssetRegistry::EDependencyCategory Category,
		const UE::AssetRegistry::FDependencyQuery& Flags) const override;
	bool GetReferencers(FName InPackageName, TArray<FName>& OutReferencers, UE::AssetRegistry::EDependencyCategory Category,
		const UE::AssetRegistry::FDependencyQuery& Flags) const override;
	void GetDerivedClassNames(const TArray<FTopLevelAssetPath>& ClassNames, const TSet<FTopLevelAssetPath>& ExcludedClassNames,
		TSet<FTopLevelAssetPath>& OutDerivedClassNames) const override;
	bool GetAncestorClassNames(FTopLevelAssetPath ClassName, TArray<FTopLevelAssetPath>& OutAncestorClassNames) const override;
	void SearchAllAssets(bool bSynchronousSearch) override;
	void ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan = false, bool bIgnoreDenyListScanFilters = false) override;
	void ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan = false) override;
	bool IsLoadingAssets() const override { return false; }
	void WaitForCompletion() override {}
	void AssetCreated(UObject* NewAsset) override;
	void AssetDeleted(UObject* DeletedAsset) override;
	void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath) override;
	void PackageDeleted(UPackage* DeletedPackage) override;
	FInMemoryAssetCreatedEvent& OnInMemoryAssetCreated() override { return InMemoryAssetCreatedEvent; }
	FInMemoryAssetDeletedEvent& OnInMemoryAssetDeleted() override { return InMemoryAssetDeletedEvent; }

private:
	/** What one package file holds. */
	struct FDiskPackage
	{
		FString Filename;
		TArray<FAssetData> Assets;
		TArray<FName> Imports;
	};

	/** A filter with its class list widened to derived classes when asked. */
	struct FCompiledFilter
	{
		TSet<FName> PackageNames;
		TArray<FString> PackagePaths;
		bool bRecursivePaths = false;
		TSet<FString> ObjectPaths;
		TSet<FTopLevelAssetPath> ClassPaths;
		bool bHasClassFilter = false;
		/** The packages of ObjectPaths. */
		TSet<FName> ObjectPackageNames;
		/** Whether each folder met so far is in PackagePaths: one text comparison per folder, not per asset. */
		mutable TMap<FName, bool> FolderVerdicts;
	};

	/** What the indexes leave of the packages a query has to read. */
	struct FCandidatePackages
	{
		/** False when every package can hold a match. */
		bool bNarrowed = false;
		/** Packages on disk that can hold a match, in lexical order. */
		TArray<FName> DiskPackageNames;
		/** The one package the filter names: the only one whose objects in memory can match. */
		FName NamedPackage;
	};

	FCompiledFilter Compile(const FARFilter& Filter) const;
	static bool Matches(const FAssetData& Asset, const FCompiledFilter& Filter);
	/** True for a record the editor hides from filtered queries: a class a Blueprint generated. */
	bool IsFilteredOut(const FAssetData& Asset) const;
	/**
	 * Visits the assets in memory, then those of files that are not in memory, package names in lexical order;
	 * Visit returns false to stop. With Candidates, only the packages the indexes left are read.
	 */
	void EnumerateAssets(bool bIncludeOnlyOnDiskAssets, const TFunctionRef<bool(const FAssetData&)>& Visit,
		const FCandidatePackages* Candidates = nullptr) const;
	/** Returns false when the asset stops the visit. */
	static bool VisitPackageInMemory(UPackage* Package, TSet<FTopLevelAssetPath>& SeenInMemory, const TFunctionRef<bool(const FAssetData&)>& Visit);
	FCandidatePackages CollectCandidates(const FCompiledFilter& Filter) const;
	void CollectFolderPackages(const TArray<FString>& Folders, bool bRecursive, TSet<FName>& OutPackages) const;
	const TArray<FName>& GetSortedPackageNames() const;
	void AddDiskPackage(FName PackageName, FDiskPackage&& Package);
	void RemoveDiskPackage(FName PackageName);
	void ScanFile(const FString& Filename);
	void ScanFolder(const FString& RootPath, const FString& Folder);
	void OnPackageSaved(const FString& Filename, UPackage* Package);

	TMap<FName, FDiskPackage> DiskPackages;
	/** Indexes of DiskPackages: the packages of each folder ("/Game/Folder"), of each asset class, and importing each package. */
	TMap<FName, TSet<FName>> PackagesByFolder;
	TMap<FTopLevelAssetPath, TSet<FName>> PackagesByClass;
	TMap<FName, TSet<FName>> ReferencersByPackage;
	/** DiskPackages' names in lexical order, made again on the first query after a change. */
	mutable TArray<FName> SortedPackageNames;
	mutable bool bSortedPackageNamesStale = false;
	/** Whether records of each class are hidden from filtered queries; only classes already loaded are remembered. */
	mutable TMap<FTopLevelAssetPath, bool> FilteredClasses;
	FDelegateHandle PackageSavedHandle;
	FInMemoryAssetCreatedEvent InMemoryAssetCreatedEvent;
	FInMemoryAssetDeletedEvent InMemoryAssetDeletedEvent;
};
