/*
 * Answers asset queries from two sources: the objects of loaded packages, and records read from
 * the summaries of package files. Scans and saves fill DiskPackages along with indexes by folder,
 * class and import, which AddDiskPackage and RemoveDiskPackage keep in step. A filtered query is
 * compiled, narrowed to candidate packages through one index, and enumerated with memory before
 * disk, so that a loaded asset hides its saved copy. Matches then makes the final decision on each
 * asset.
 */
#include "AssetRegistryImpl.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PackageFileSummary.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"

DEFINE_LOG_CATEGORY(LogAssetRegistry);


// Prepares a filter once per query, so that Matches can test many assets by set lookups. Classes
// are expanded to their subclasses here, not per asset.
FAssetRegistryImpl::FCompiledFilter FAssetRegistryImpl::Compile(const FARFilter& Filter) const
{
	FCompiledFilter Compiled;
	for (const FName& Name : Filter.PackageNames)
	{
		Compiled.PackageNames.Add(Name);
	}
	for (const FName& Path : Filter.PackagePaths)
	{
		FString Text = Path.ToString();
		// Package paths carry no trailing slash, so "/Game/Props/" must become "/Game/Props" to
		// compare equal; the recursive test adds its own slash.
		Text.RemoveFromEnd(TEXT("/"));
		Compiled.PackagePaths.Add(Text);
	}
	Compiled.bRecursivePaths = Filter.bRecursivePaths;
	for (const FSoftObjectPath& Path : Filter.SoftObjectPaths)
	{
		Compiled.ObjectPaths.Add(Path.ToString());
		// The package names serve to narrow the candidates; the full paths above decide the match.
		Compiled.ObjectPackageNames.Add(Path.GetLongPackageFName());
	}
	// Taken from the request rather than the expanded set: when exclusions leave no class, the
	// filter must match nothing instead of everything.
	Compiled.bHasClassFilter = !Filter.ClassPaths.IsEmpty();
	if (Filter.bRecursiveClasses)
	{
		GetDerivedClassNames(Filter.ClassPaths, Filter.RecursiveClassPathsExclusionSet, Compiled.ClassPaths);
	}
	else
	{
		for (const FTopLevelAssetPath& ClassPath : Filter.ClassPaths)
		{
			Compiled.ClassPaths.Add(ClassPath);
		}
	}
	return Compiled;
}

// An asset must pass each criterion that was given, and any one value within a criterion is
// enough. A criterion left empty accepts everything.
bool FAssetRegistryImpl::Matches(const FAssetData& Asset, const FCompiledFilter& Filter)
{
	if (!Filter.PackageNames.IsEmpty() && !Filter.PackageNames.Contains(Asset.PackageName))
	{
		return false;
	}
	if (!Filter.PackagePaths.IsEmpty())
	{
		// Assets of one folder share the answer, so the text comparisons run once per folder. The
		// verdicts live in the compiled filter and hold for that filter alone.
		const bool* Verdict = Filter.FolderVerdicts.Find(Asset.PackagePath);
		if (!Verdict)
		{
			const FString Path = Asset.PackagePath.ToString();
			Verdict = &Filter.FolderVerdicts.Add(Asset.PackagePath, Filter.PackagePaths.ContainsByPredicate([&](const FString& Wanted) {
				// The added slash keeps the match on whole folder names: "/Game/Props" recursively
				// takes "/Game/Props/Chairs" but not "/Game/PropsOld".
				return Path.Equals(Wanted, ESearchCase::IgnoreCase) || (Filter.bRecursivePaths && Path.StartsWith(Wanted + TEXT("/"), ESearchCase::IgnoreCase));
			}));
		}
		if (!*Verdict)
		{
			return false;
		}
	}
	if (!Filter.ObjectPaths.IsEmpty() && !Filter.ObjectPaths.Contains(Asset.GetObjectPathString()))
	{
		return false;
	}
	return !Filter.bHasClassFilter || Filter.ClassPaths.Contains(Asset.AssetClassPath);
}

// Decides by class whether an asset is hidden from listings, and remembers the answer for each
// class it could find.
bool FAssetRegistryImpl::IsFilteredOut(const FAssetData& Asset) const
{
	if (const bool* Known = FilteredClasses.Find(Asset.AssetClassPath))
	{
		return *Known;
	}
	const UClass* Class = FindObject<UClass>(nullptr, *Asset.AssetClassPath.ToString());
	if (!Class)
	{
		// A class that is not loaded has no parents to walk. The answer is not remembered, so it
		// is worked out afresh once the class is loaded.
		return false;
	}
	// In the editor a Blueprint is the asset; the class it generates is saved beside it but never listed.
	static const FTopLevelAssetPath GeneratedClassPath(TEXT("/Script/Engine"), TEXT("BlueprintGeneratedClass"));
	bool bFiltered = false;
	// Starts at the class itself, so the generated class and its subclasses are both caught.
	for (const UClass* Super = Class; Super && !bFiltered; Super = Super->GetSuperClass())
	{
		bFiltered = Super->GetClassPathName() == GeneratedClassPath;
	}
	FilteredClasses.Add(Asset.AssetClassPath, bFiltered);
	return bFiltered;
}

// Returns false only when the visitor asked to stop; a package that is passed over returns true so
// that the enumeration goes on.
bool FAssetRegistryImpl::VisitPackageInMemory(UPackage* Package, TSet<FTopLevelAssetPath>& SeenInMemory,
	const TFunctionRef<bool(const FAssetData&)>& Visit)
{
	if (Package == GetTransientPackage() || Package->HasAnyPackageFlags(PKG_CompiledIn) || !FPackageName::IsValidLongPackageName(Package->GetName(), true))
	{
		return true;
	}
	for (UObject* Asset : Package->GetAssets())
	{
		const FAssetData Data(Asset);
		// Noted before the visitor sees it, and whether or not it is accepted. Otherwise an asset
		// that no longer matches in memory could still be listed from its older state on disk.
		SeenInMemory.Add(FTopLevelAssetPath(Data.PackageName, Data.AssetName));
		if (!Visit(Data))
		{
			return false;
		}
	}
	return true;
}

// Visits loaded assets first, then those on disk that were not met in memory, until Visit returns
// false. Without Candidates it covers everything. Visit must not add or remove disk packages, as
// the loops hold references into those containers.
void FAssetRegistryImpl::EnumerateAssets(bool bIncludeOnlyOnDiskAssets, const TFunctionRef<bool(const FAssetData&)>& Visit,
	const FCandidatePackages* Candidates) const
{
	TSet<FTopLevelAssetPath> SeenInMemory;
	if (!bIncludeOnlyOnDiskAssets)
	{
		// One named package is looked up directly. Any other query walks all loaded packages,
		// because the indexes describe disk packages only and would miss unsaved ones.
		if (Candidates && !Candidates->NamedPackage.IsNone())
		{
			UPackage* Package = FindPackage(nullptr, *Candidates->NamedPackage.ToString());
			if (Package && !VisitPackageInMemory(Package, SeenInMemory, Visit))
			{
				return;
			}
		}
		else
		{
			for (TObjectIterator<UPackage> It; It; ++It)
			{
				if (!VisitPackageInMemory(*It, SeenInMemory, Visit))
				{
					return;
				}
			}
		}
	}
	const TArray<FName>& PackageNames = Candidates && Candidates->bNarrowed ? Candidates->DiskPackageNames : GetSortedPackageNames();
	for (const FName& PackageName : PackageNames)
	{
		const FDiskPackage* Package = DiskPackages.Find(PackageName);
		if (!Package)
		{
			continue;
		}
		for (const FAssetData& Data : Package->Assets)
		{
			// The emptiness test comes first to spare building a path per asset when nothing was
			// found in memory.
			if (!SeenInMemory.IsEmpty() && SeenInMemory.Contains(FTopLevelAssetPath(Data.PackageName, Data.AssetName)))
			{
				continue;
			}
			if (!Visit(Data))
			{
				return;
			}
		}
	}
}

// Sorts the names on the first request after a change, so a scan of many files costs one sort
// rather than one per file. The returned reference shows the new contents after the next rebuild.
const TArray<FName>& FAssetRegistryImpl::GetSortedPackageNames() const
{
	if (bSortedPackageNamesStale)
	{
		SortedPackageNames.Reset();
		DiskPackages.GetKeys(SortedPackageNames);
		SortedPackageNames.Sort([](const FName& A, const FName& B) { return A.LexicalLess(B); });
		bSortedPackageNamesStale = false;
	}
	return SortedPackageNames;
}

// Picks the packages worth visiting from the first criterion present: package names, object paths,
// folders, then classes. The result may be too wide, since the other criteria are ignored here;
// Matches still applies them all.
FAssetRegistryImpl::FCandidatePackages FAssetRegistryImpl::CollectCandidates(const FCompiledFilter& Filter) const
{
	FCandidatePackages Candidates;
	TSet<FName> Packages;
	if (!Filter.PackageNames.IsEmpty())
	{
		Packages = Filter.PackageNames;
	}
	else if (!Filter.ObjectPackageNames.IsEmpty())
	{
		Packages = Filter.ObjectPackageNames;
	}
	else if (!Filter.PackagePaths.IsEmpty())
	{
		CollectFolderPackages(Filter.PackagePaths, Filter.bRecursivePaths, Packages);
	}
	else if (Filter.bHasClassFilter)
	{
		for (const FTopLevelAssetPath& ClassPath : Filter.ClassPaths)
		{
			if (const TSet<FName>* ClassPackages = PackagesByClass.Find(ClassPath))
			{
				Packages.Append(*ClassPackages);
			}
		}
	}
	else
	{
		// With no criterion there is nothing to narrow by, and the enumeration uses the full
		// sorted list.
		return Candidates;
	}
	// Object paths count only when no package names were given, because only then was the set
	// built from them.
	if (Filter.PackageNames.Num() == 1 || (Filter.PackageNames.IsEmpty() && Filter.ObjectPackageNames.Num() == 1))
	{
		Candidates.NamedPackage = *Packages.begin();
	}
	Candidates.bNarrowed = true;
	// With 800 known packages the limit is 100: 101 candidates are picked out of the sorted list,
	// while 100 are sorted on their own. Both ways give the same order.
	if (Packages.Num() > DiskPackages.Num() / 8)
	{
		// Most of the registry: keeping the sorted names in the set is cheaper than sorting the set.
		for (const FName& Package : GetSortedPackageNames())
		{
			if (Packages.Contains(Package))
			{
				Candidates.DiskPackageNames.Add(Package);
			}
		}
		return Candidates;
	}
	for (const FName& Package : Packages)
	{
		// Names without a file are dropped here; a package that exists only in memory is still
		// found by the memory pass.
		if (DiskPackages.Contains(Package))
		{
			Candidates.DiskPackageNames.Add(Package);
		}
	}
	Candidates.DiskPackageNames.Sort([](const FName& A, const FName& B) { return A.LexicalLess(B); });
	return Candidates;
}

// Tests folders instead of packages, which are far fewer when folders hold many files. The rule
// must stay the same as in Matches: a narrower one here would lose assets that Matches would
// accept.
void FAssetRegistryImpl::CollectFolderPackages(const TArray<FString>& Folders, bool bRecursive, TSet<FName>& OutPackages) const
{
	for (const TPair<FName, TSet<FName>>& Entry : PackagesByFolder)
	{
		const FString Path = Entry.Key.ToString();
		const bool bInPath = Folders.ContainsByPredicate([&](const FString& Wanted) {
			return Path.Equals(Wanted, ESearchCase::IgnoreCase) || (bRecursive && Path.StartsWith(Wanted + TEXT("/"), ESearchCase::IgnoreCase));
		});
		if (bInPath)
		{
			OutPackages.Append(Entry.Value);
		}
	}
}

// Appends to OutAssetData without clearing it, and returns true even when nothing matched.
bool FAssetRegistryImpl::GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData, bool bSkipARFilteredAssets) const
{
	const FCompiledFilter Compiled = Compile(Filter);
	// Classes were asked for but all of them were excluded, so no asset can match and the
	// enumeration is skipped.
	if (Compiled.bHasClassFilter && Compiled.ClassPaths.IsEmpty())
	{
		return true;
	}
	const FCandidatePackages Candidates = CollectCandidates(Compiled);
	// Room for one asset per disk package; the array still grows if packages hold more or memory
	// adds some.
	OutAssetData.Reserve(OutAssetData.Num() + (Candidates.bNarrowed ? Candidates.DiskPackageNames.Num() : DiskPackages.Num()));
	EnumerateAssets(Filter.bIncludeOnlyOnDiskAssets, [&](const FAssetData& Asset) {
		// The class check runs last, so only assets that already match pay for it.
		if (Matches(Asset, Compiled) && !(bSkipARFilteredAssets && IsFilteredOut(Asset)))
		{
			OutAssetData.Add(Asset);
		}
		return true;
	}, &Candidates);
	return true;
}

// A filter with a single package name makes CollectCandidates set NamedPackage, so neither the
// loaded packages nor the disk records are walked.
bool FAssetRegistryImpl::GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets,
	bool bSkipARFilteredAssets) const
{
	FARFilter Filter;
	Filter.PackageNames.Add(PackageName);
	Filter.bIncludeOnlyOnDiskAssets = bIncludeOnlyOnDiskAssets;
	return GetAssets(Filter, OutAssetData, bSkipARFilteredAssets);
}

bool FAssetRegistryImpl::GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive, bool bIncludeOnlyOnDiskAssets) const
{
	FARFilter Filter;
	Filter.PackagePaths.Add(PackagePath);
	Filter.bRecursivePaths = bRecursive;
	Filter.bIncludeOnlyOnDiskAssets = bIncludeOnlyOnDiskAssets;
	return GetAssets(Filter, OutAssetData);
}

bool FAssetRegistryImpl::GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses) const
{
	FARFilter Filter;
	Filter.ClassPaths.Add(ClassPathName);
	Filter.bRecursiveClasses = bSearchSubClasses;
	return GetAssets(Filter, OutAssetData);
}

// Applies no filter at all, so assets that IsFilteredOut would hide are included too.
bool FAssetRegistryImpl::GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets) const
{
	EnumerateAssets(bIncludeOnlyOnDiskAssets, [&](const FAssetData& Asset) {
		OutAssetData.Add(Asset);
		return true;
	});
	return true;
}

// Looks in the one package the path names and returns a default FAssetData when the asset is not
// there. The comparison ignores case.
FAssetData FAssetRegistryImpl::GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool bIncludeOnlyOnDiskAssets, bool bSkipARFilteredAssets) const
{
	FAssetData Found;
	const FString Wanted = ObjectPath.ToString();
	FCandidatePackages Candidates;
	// Set even if the package has no file: the disk list is then empty, where an un-narrowed
	// search would go through the whole registry.
	Candidates.bNarrowed = true;
	Candidates.NamedPackage = ObjectPath.GetLongPackageFName();
	if (DiskPackages.Contains(Candidates.NamedPackage))
	{
		Candidates.DiskPackageNames.Add(Candidates.NamedPackage);
	}
	// A None package would make EnumerateAssets walk every loaded package, so the search ends
	// here.
	if (Candidates.NamedPackage.IsNone())
	{
		return Found;
	}
	EnumerateAssets(bIncludeOnlyOnDiskAssets, [&](const FAssetData& Asset) {
		if (Asset.GetObjectPathString().Equals(Wanted, ESearchCase::IgnoreCase))
		{
			// A hidden asset ends the search just as a found one does, leaving the result empty.
			if (!(bSkipARFilteredAssets && IsFilteredOut(Asset)))
			{
				Found = Asset;
			}
			return false;
		}
		return true;
	}, &Candidates);
	return Found;
}

// Stops at the first match. Loaded assets count, and so do those that IsFilteredOut would hide
// from a listing.
bool FAssetRegistryImpl::HasAssets(const FName PackagePath, const bool bRecursive) const
{
	FARFilter Filter;
	Filter.PackagePaths.Add(PackagePath);
	Filter.bRecursivePaths = bRecursive;
	const FCompiledFilter Compiled = Compile(Filter);
	const FCandidatePackages Candidates = CollectCandidates(Compiled);
	bool bFound = false;
	EnumerateAssets(false, [&](const FAssetData& Asset) {
		bFound = Matches(Asset, Compiled);
		return !bFound;
	}, &Candidates);
	return bFound;
}

// Lists the imports recorded when the file was scanned. False means an unknown package or a
// category without Package; a known package with no imports returns true and adds nothing.
bool FAssetRegistryImpl::GetDependencies(FName InPackageName, TArray<FName>& OutDependencies, UE::AssetRegistry::EDependencyCategory Category,
	const UE::AssetRegistry::FDependencyQuery& Flags) const
{
	const FDiskPackage* Package = DiskPackages.Find(InPackageName);
	if (!Package || !EnumHasAnyFlags(Category, UE::AssetRegistry::EDependencyCategory::Package))
	{
		return false;
	}
	for (const FName& Import : Package->Imports)
	{
		OutDependencies.AddUnique(Import);
	}
	return true;
}

bool FAssetRegistryImpl::GetReferencers(FName InPackageName, TArray<FName>& OutReferencers, UE::AssetRegistry::EDependencyCategory Category,
	const UE::AssetRegistry::FDependencyQuery& Flags) const
{
	if (!EnumHasAnyFlags(Category, UE::AssetRegistry::EDependencyCategory::Package))
	{
		return false;
	}
	// A package counts as known if it has a scanned file or if some scanned file imports it, so
	// one without a file of its own can still report its referencers.
	bool bKnown = DiskPackages.Contains(InPackageName);
	if (const TSet<FName>* Referencers = ReferencersByPackage.Find(InPackageName))
	{
		for (const FName& Referencer : *Referencers)
		{
			OutReferencers.AddUnique(Referencer);
			bKnown = true;
		}
	}
	return bKnown;
}

// Climbs from each loaded class to its root, looking for a wanted class. An excluded class
// anywhere on the way rules the class out: if C derives from B and B from A, asking for A without
// B gives A but neither B nor C.
void FAssetRegistryImpl::GetDerivedClassNames(const TArray<FTopLevelAssetPath>& ClassNames, const TSet<FTopLevelAssetPath>& ExcludedClassNames,
	TSet<FTopLevelAssetPath>& OutDerivedClassNames) const
{
	for (TObjectIterator<UClass> It; It; ++It)
	{
		bool bDerived = false;
		for (const UClass* Class = *It; Class; Class = Class->GetSuperClass())
		{
			const FTopLevelAssetPath Path = Class->GetClassPathName();
			if (ExcludedClassNames.Contains(Path))
			{
				// Clears a match already made lower in the chain, since the exclusion may sit
				// above the wanted class.
				bDerived = false;
				break;
			}
			bDerived |= ClassNames.Contains(Path);
		}
		if (bDerived)
		{
			OutDerivedClassNames.Add(It->GetClassPathName());
		}
	}
	// The wanted classes are added by name as well, so that assets of a class that is not loaded
	// can still be found on disk.
	for (const FTopLevelAssetPath& ClassName : ClassNames)
	{
		if (!ExcludedClassNames.Contains(ClassName))
		{
			OutDerivedClassNames.Add(ClassName);
		}
	}
}

// Lists the nearest parent first and leaves out the class itself. Returns false, adding nothing,
// when the class is not loaded.
bool FAssetRegistryImpl::GetAncestorClassNames(FTopLevelAssetPath ClassName, TArray<FTopLevelAssetPath>& OutAncestorClassNames) const
{
	const UClass* Class = FindObject<UClass>(nullptr, *ClassName.ToString());
	if (!Class)
	{
		return false;
	}
	for (const UClass* Super = Class->GetSuperClass(); Super; Super = Super->GetSuperClass())
	{
		OutAncestorClassNames.Add(Super->GetClassPathName());
	}
	return true;
}

void FAssetRegistryImpl::SearchAllAssets(bool bSynchronousSearch)
{
	TArray<FString> Roots;
	FPackageName::QueryRootContentPaths(Roots, true);
	for (const FString& Root : Roots)
	{
		FString RootPath = Root;
		// Turns a root such as "/Game/" into "/Game", the form in which ScanPathsSynchronous takes
		// a mount root.
		RootPath.RemoveFromEnd(TEXT("/"));
		ScanPathsSynchronous({RootPath}, true);
	}
	UE_LOG(LogAssetRegistry, Log, TEXT("Asset registry knows %d package files"), DiskPackages.Num());
}

// Scans each path as a package folder or as a mount root; a path that is neither is passed over
// silently.
void FAssetRegistryImpl::ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan, bool bIgnoreDenyListScanFilters)
{
	for (const FString& Path : InPaths)
	{
		FString Filename;
		if (FPackageName::TryConvertLongPackageNameToFilename(Path, Filename))
		{
			ScanFolder(Path, Filename);
			continue;
		}
		// A mount root ("/Game") is not a package name; its folder is the root's content folder.
		const FString ContentPath = FPackageName::GetContentPathForRoot(Path);
		if (!ContentPath.IsEmpty())
		{
			ScanFolder(Path, ContentPath);
		}
	}
}

void FAssetRegistryImpl::ScanFolder(const FString& RootPath, const FString& Folder)
{
	FString FullFolder = FPaths::ConvertRelativePathToFull(Folder);
	FullFolder.RemoveFromEnd(TEXT("/"));
	// Forget the files of this folder first, so that files removed from disk leave the registry.
	TArray<FName> Stale;
	// The names are gathered before anything is removed, because RemoveDiskPackage changes the map
	// being walked.
	for (const TPair<FName, FDiskPackage>& Entry : DiskPackages)
	{
		if (FPaths::IsUnderDirectory(Entry.Value.Filename, FullFolder))
		{
			Stale.Add(Entry.Key);
		}
	}
	for (const FName& Name : Stale)
	{
		RemoveDiskPackage(Name);
	}
	// Checked after the old records are dropped, so a folder deleted from disk also leaves the
	// registry.
	if (!IFileManager::Get().DirectoryExists(*FullFolder))
	{
		return;
	}
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *FullFolder, *(TEXT("*") + FPackageName::GetAssetPackageExtension()), true, false);
	// Levels are packages too, in map files.
	TArray<FString> MapFiles;
	IFileManager::Get().FindFilesRecursive(MapFiles, *FullFolder, *(TEXT("*") + FPackageName::GetMapPackageExtension()), true, false);
	Files.Append(MapFiles);
	// A fixed order makes repeated scans read files and log warnings in the same sequence.
	Files.Sort();
	for (const FString& File : Files)
	{
		ScanFile(File);
	}
}

void FAssetRegistryImpl::ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan)
{
	for (const FString& File : InFilePaths)
	{
		ScanFile(File);
	}
}

// Replaces what is known of one package file with what its summary says now; the package itself is
// not loaded.
void FAssetRegistryImpl::ScanFile(const FString& Filename)
{
	FString PackageName;
	if (!FPackageName::TryConvertFilenameToLongPackageName(Filename, PackageName))
	{
		UE_LOG(LogAssetRegistry, Warning, TEXT("Skipping %s: not a package file under a mounted content folder"), *Filename);
		return;
	}
	const FName PackageFName(*PackageName);
	// Removed before the read, so a file that is gone or unreadable leaves no outdated record. It
	// also clears index entries for classes and imports the new file may no longer have.
	RemoveDiskPackage(PackageFName);
	FPackageFileSummary Summary;
	FString Error;
	if (!ReadPackageFileSummary(Filename, Summary, Error))
	{
		UE_LOG(LogAssetRegistry, Warning, TEXT("Skipping %s: %s"), *Filename, *Error);
		return;
	}
	FDiskPackage Package;
	// Kept as a full path, since ScanFolder compares it with a full folder path to find stale
	// records.
	Package.Filename = FPaths::ConvertRelativePathToFull(Filename);
	Package.Imports = Summary.Imports;
	const FName PackagePath(*FPackageName::GetLongPackagePath(PackageName));
	for (const FPackageFileSummary::FAsset& Asset : Summary.Assets)
	{
		FAssetDataTagMap Tags;
		for (const TPair<FName, FString>& Tag : Asset.Tags)
		{
			Tags.Add(Tag.Key, Tag.Value);
		}
		Package.Assets.Add(FAssetData(PackageFName, PackagePath, Asset.AssetName, FTopLevelAssetPath(Asset.ClassPath), MoveTemp(Tags)));
	}
	AddDiskPackage(PackageFName, MoveTemp(Package));
}

// Enters a record and its index entries together. An earlier record of the same name must already
// be removed, or its old index entries would stay behind.
void FAssetRegistryImpl::AddDiskPackage(FName PackageName, FDiskPackage&& Package)
{
	PackagesByFolder.FindOrAdd(FName(*FPackageName::GetLongPackagePath(PackageName.ToString()))).Add(PackageName);
	for (const FAssetData& Asset : Package.Assets)
	{
		PackagesByClass.FindOrAdd(Asset.AssetClassPath).Add(PackageName);
	}
	for (const FName& Import : Package.Imports)
	{
		ReferencersByPackage.FindOrAdd(Import).Add(PackageName);
	}
	// The move comes last because the loops above still read the record's assets and imports.
	DiskPackages.Add(PackageName, MoveTemp(Package));
	bSortedPackageNamesStale = true;
}

// Undoes AddDiskPackage, using the record's own assets and imports to find the index entries. An
// unknown name does nothing.
void FAssetRegistryImpl::RemoveDiskPackage(FName PackageName)
{
	const FDiskPackage* Package = DiskPackages.Find(PackageName);
	if (!Package)
	{
		return;
	}
	// Sets that become empty are removed with their key, so the folder walk meets no dead folders.
	// When two assets share a class, the second call finds nothing left to remove, which is
	// harmless.
	const auto RemoveFromIndex = [PackageName](auto& Index, const auto& Key) {
		if (TSet<FName>* Packages = Index.Find(Key))
		{
			Packages->Remove(PackageName);
			if (Packages->IsEmpty())
			{
				Index.Remove(Key);
			}
		}
	};
	RemoveFromIndex(PackagesByFolder, FName(*FPackageName::GetLongPackagePath(PackageName.ToString())));
	for (const FAssetData& Asset : Package->Assets)
	{
		RemoveFromIndex(PackagesByClass, Asset.AssetClassPath);
	}
	for (const FName& Import : Package->Imports)
	{
		RemoveFromIndex(ReferencersByPackage, Import);
	}
	// Package points into this map, so the record goes only after the indexes are cleared.
	DiskPackages.Remove(PackageName);
	bSortedPackageNamesStale = true;
}

// Reads the saved file back, so the registry holds what is on disk rather than what is in memory.
void FAssetRegistryImpl::OnPackageSaved(const FString& Filename, UPackage* Package)
{
	ScanFile(Filename);
}

void FAssetRegistryImpl::StartFollowingSaves()
{
	// A raw binding does not keep this object alive, so StopFollowingSaves must run before it is
	// destroyed.
	PackageSavedHandle = UPackage::PackageSavedEvent.AddRaw(this, &FAssetRegistryImpl::OnPackageSaved);
}

void FAssetRegistryImpl::StopFollowingSaves()
{
	UPackage::PackageSavedEvent.Remove(PackageSavedHandle);
	PackageSavedHandle.Reset();
}

void FAssetRegistryImpl::AssetCreated(UObject* NewAsset)
{
	// Assets in memory are read from the objects when asked; nothing to keep but the news.
	if (NewAsset)
	{
		InMemoryAssetCreatedEvent.Broadcast(NewAsset);
	}
}

// Takes one asset out of its package's disk record and then announces the deletion, which happens
// even when the package has no record.
void FAssetRegistryImpl::AssetDeleted(UObject* DeletedAsset)
{
	if (!DeletedAsset)
	{
		return;
	}
	const FName PackageName = DeletedAsset->GetOutermost()->GetFName();
	if (const FDiskPackage* Package = DiskPackages.Find(PackageName))
	{
		// A copy is needed, as RemoveDiskPackage destroys the record that Package points to.
		// Removing and adding again also rebuilds the class index for the assets that remain.
		FDiskPackage Remaining = *Package;
		RemoveDiskPackage(PackageName);
		const FName Name = DeletedAsset->GetFName();
		Remaining.Assets.RemoveAll([Name](const FAssetData& Asset) { return Asset.AssetName == Name; });
		// A package left without assets is not entered again.
		if (!Remaining.Assets.IsEmpty())
		{
			AddDiskPackage(PackageName, MoveTemp(Remaining));
		}
	}
	InMemoryAssetDeletedEvent.Broadcast(DeletedAsset);
}

void FAssetRegistryImpl::AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath)
{
	const FName OldPackage(*FPackageName::ObjectPathToPackageName(OldObjectPath));
	// The old record goes only once its file is gone; while the file exists, its contents stay
	// listed.
	if (const FDiskPackage* Package = DiskPackages.Find(OldPackage); Package && !FPaths::FileExists(Package->Filename))
	{
		RemoveDiskPackage(OldPackage);
	}
}

void FAssetRegistryImpl::PackageDeleted(UPackage* DeletedPackage)
{
	if (DeletedPackage)
	{
		RemoveDiskPackage(DeletedPackage->GetFName());
	}
}
