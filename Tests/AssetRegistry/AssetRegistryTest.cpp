/*
 * Drives the asset registry through real package files and live objects, then checks what its
 * lookups, filters and dependency queries answer. Tests that touch packages first set up an
 * FScopedTestProject, get content onto disk or into memory, and let the registry learn of it
 * through a scan, a save or an explicit notification. Objects are built by MakeAsset and written
 * by SaveAsset or SaveAndUnload, while tests about parsing or indexes write the package text by
 * hand. The registry is shared between tests, so expectations hold only while each test works in
 * its own project. The last test needs no project and checks the tag map by itself.
 */
#include "AssetRegistry/ARFilter.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include <gtest/gtest.h>

namespace
{
	// The module is loaded on first use and a failed load is fatal, so callers can chain on the
	// result without a check.
	IAssetRegistry& Registry()
	{
		return FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	}

	// The object takes the short name of its package: "/Game/Props/Crate" gives an object "Crate",
	// hence the path "/Game/Props/Crate.Crate" that the lookups spell out. T needs a Label member,
	// which reappears as the "Label" tag.
	template <typename T = UTestObject>
	T* MakeAsset(const FString& PackageName, const FString& Label = FString())
	{
		UPackage* Package = CreatePackage(*PackageName);
		// RF_Standalone keeps the object from garbage collection though no one holds a reference,
		// and RF_Public lets other packages refer to it. Code that discards an asset has to clear
		// both.
		T* Asset = NewObject<T>(Package, FName(*FPackageName::GetShortName(PackageName)), RF_Public | RF_Standalone);
		Asset->Label = Label;
		return Asset;
	}

	// The file name is derived from the package's current name, so a renamed package would be
	// saved elsewhere. The fatal assertion needs a void function and leaves only this one; the
	// calling test carries on with the failure recorded.
	void SaveAsset(UObject* Asset)
	{
		const FString Filename = FPackageName::LongPackageNameToFilename(Asset->GetOutermost()->GetName(), FPackageName::GetAssetPackageExtension());
		ASSERT_TRUE(UPackage::SavePackage(Asset->GetOutermost(), Asset, *Filename, FSavePackageArgs()));
	}

	/** Saves the asset, then takes its package out of memory so that only the file is left. */
	void SaveAndUnload(UObject* Asset)
	{
		// Saving has to come first, since the steps below strip the flags and change the package
		// name that decides the file.
		SaveAsset(Asset);
		UPackage* Package = Asset->GetOutermost();
		Asset->ClearFlags(RF_Standalone | RF_Public);
		Asset->MarkAsGarbage();
		// Moving the package to a unique temporary name frees the original name at once, without
		// waiting for garbage collection. A later load of that path then has to read the file
		// instead of finding the old object.
		Package->Rename(*MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Unloaded"))).ToString(), nullptr, REN_NonTransactional);
	}

	// Keeps the order of the records, so comparing the result with a literal array checks the
	// registry's order as well as its contents.
	TArray<FString> ObjectPaths(const TArray<FAssetData>& Assets)
	{
		TArray<FString> Paths;
		for (const FAssetData& Asset : Assets)
		{
			Paths.Add(Asset.GetObjectPathString());
		}
		return Paths;
	}
}

TEST(AssetRegistry, AScanFindsSavedAssetsWithTheirClassesAndTags)
{
	FScopedTestProject Project;
	SaveAndUnload(MakeAsset(TEXT("/Game/Props/Crate"), TEXT("wooden")));
	SaveAndUnload(MakeAsset<UTestDerivedObject>(TEXT("/Game/Props/Deep/Barrel")));
	// The argument asks for a synchronous search, so the queries below see a finished scan.
	Registry().SearchAllAssets(true);

	FAssetData Crate = Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Props/Crate.Crate")));
	ASSERT_TRUE(Crate.IsValid());
	EXPECT_EQ(Crate.PackagePath, FName(TEXT("/Game/Props")));
	EXPECT_EQ(Crate.AssetClassPath.ToString(), TEXT("/Script/OrlixTests.TestObject"));
	EXPECT_EQ(Crate.GetTagValueRef<FString>(TEXT("Label")), TEXT("wooden"));
	// Holds only because SaveAndUnload moved the package away, and only until GetAsset loads it
	// again further down.
	EXPECT_FALSE(Crate.IsAssetLoaded());

	// An exact class match leaves out Barrel, whose class derives from UTestObject; the same
	// filter with bRecursiveClasses set brings it in.
	FARFilter ByClass;
	ByClass.ClassPaths.Add(UTestObject::StaticClass()->GetClassPathName());
	TArray<FAssetData> Exact;
	Registry().GetAssets(ByClass, Exact);
	EXPECT_EQ(ObjectPaths(Exact), TArray<FString>({TEXT("/Game/Props/Crate.Crate")}));
	ByClass.bRecursiveClasses = true;
	TArray<FAssetData> WithSubclasses;
	Registry().GetAssets(ByClass, WithSubclasses);
	EXPECT_EQ(ObjectPaths(WithSubclasses), TArray<FString>({TEXT("/Game/Props/Crate.Crate"), TEXT("/Game/Props/Deep/Barrel.Barrel")}));

	TArray<FAssetData> InFolder;
	Registry().GetAssetsByPath(TEXT("/Game/Props"), InFolder);
	EXPECT_EQ(InFolder.Num(), 1);
	// Emptied so that the second count stands alone: 1 is Crate directly in the folder, 2 adds
	// Barrel from the Deep subfolder.
	InFolder.Reset();
	Registry().GetAssetsByPath(TEXT("/Game/Props"), InFolder, true);
	EXPECT_EQ(InFolder.Num(), 2);

	UTestObject* Loaded = Cast<UTestObject>(Crate.GetAsset());
	ASSERT_NE(Loaded, nullptr) << "a record loads its asset";
	EXPECT_EQ(Loaded->Label, TEXT("wooden"));
}

TEST(AssetRegistry, AssetsInMemoryAreFoundBeforeTheyAreSaved)
{
	FScopedTestProject Project;
	// Scanning before the object exists means that a later hit for Fresh cannot come from this
	// search.
	Registry().SearchAllAssets(true);
	UTestObject* Fresh = MakeAsset(TEXT("/Game/Fresh"), TEXT("new"));
	FAssetRegistryModule::AssetCreated(Fresh);

	EXPECT_TRUE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Fresh.Fresh"))).IsValid());
	// The second argument limits the lookup to what is on disk. The same path is found without it
	// and missed with it, which tells the two sources apart.
	EXPECT_FALSE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Fresh.Fresh")), true).IsValid()) << "not on disk yet";

	SaveAsset(Fresh);
	// No scan runs between the save and this lookup, so the save itself must have brought the
	// record up to date.
	EXPECT_TRUE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Fresh.Fresh")), true).IsValid()) << "saving updates the registry";

	TArray<FAssetData> All;
	Registry().GetAllAssets(All);
	// Counts one path instead of the whole list, which may hold other assets; a separate record
	// for memory and for disk would give 2.
	EXPECT_EQ(ObjectPaths(All).FilterByPredicate([](const FString& Path) { return Path == TEXT("/Game/Fresh.Fresh"); }).Num(), 1)
		<< "an asset in memory and on disk is listed once";
}

TEST(AssetRegistry, DependenciesAndReferencersFollowSavedReferences)
{
	FScopedTestProject Project;
	Registry().SearchAllAssets(true);
	UTestObject* Target = MakeAsset(TEXT("/Game/Target"));
	UTestObject* User = MakeAsset(TEXT("/Game/User"));
	// This object reference is what the save turns into a dependency from one package to the
	// other. The queries below take package names, not object paths.
	User->Target = Target;
	SaveAsset(Target);
	SaveAsset(User);

	TArray<FName> Dependencies;
	ASSERT_TRUE(Registry().GetDependencies(TEXT("/Game/User"), Dependencies));
	EXPECT_TRUE(Dependencies.Contains(FName(TEXT("/Game/Target"))));
	EXPECT_TRUE(Dependencies.Contains(FName(TEXT("/Script/OrlixTests")))) << "the package of the asset's class";
	TArray<FName> Referencers;
	ASSERT_TRUE(Registry().GetReferencers(TEXT("/Game/Target"), Referencers));
	EXPECT_EQ(Referencers, TArray<FName>({FName(TEXT("/Game/User"))}));

	User->Target = nullptr;
	SaveAsset(User);
	// The array still holds User from the query above, so it is cleared before the emptiness
	// check.
	Referencers.Reset();
	Registry().GetReferencers(TEXT("/Game/Target"), Referencers);
	EXPECT_TRUE(Referencers.IsEmpty()) << "a save that drops the reference drops the edge";
}

TEST(AssetRegistry, DeletedAndRenamedFilesLeaveTheRegistry)
{
	FScopedTestProject Project;
	Registry().SearchAllAssets(true);
	UTestObject* Doomed = MakeAsset(TEXT("/Game/Doomed"));
	SaveAsset(Doomed);
	// The file goes before the notification, so that neither disk nor memory still backs the
	// record when it is looked up.
	IFileManager::Get().Delete(*Project.PackageFile(TEXT("/Game/Doomed")));
	Doomed->ClearFlags(RF_Standalone | RF_Public);
	Doomed->MarkAsGarbage();
	FAssetRegistryModule::AssetDeleted(Doomed);
	EXPECT_FALSE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Doomed.Doomed"))).IsValid());

	UTestObject* Moving = MakeAsset(TEXT("/Game/Old/Mover"));
	SaveAsset(Moving);
	UPackage* NewPackage = CreatePackage(TEXT("/Game/New/Mover"));
	// A null name keeps "Mover" and changes only the outer package, so the object path becomes
	// "/Game/New/Mover.Mover".
	ASSERT_TRUE(Moving->Rename(nullptr, NewPackage));
	IFileManager::Get().Delete(*Project.PackageFile(TEXT("/Game/Old/Mover")));
	// The old path has to be passed in, because the object by now knows only its new one. The new
	// package is never saved, so the record found below describes the object in memory.
	FAssetRegistryModule::AssetRenamed(Moving, TEXT("/Game/Old/Mover.Mover"));
	EXPECT_FALSE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Old/Mover.Mover"))).IsValid());
	EXPECT_TRUE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/New/Mover.Mover"))).IsValid());
}

TEST(AssetRegistry, FilteredQueriesLeaveOutTheClassesBlueprintsGenerate)
{
	LoadEditorModules();
	FScopedTestProject Project;
	Registry().SearchAllAssets(true);
	UBlueprint* Saved = MakeTestBlueprint(TEXT("/Game/Doors/BP_Door"), AActor::StaticClass());
	ASSERT_TRUE(SaveTestAsset(Saved));
	// BP_Gate is left unsaved on purpose: it shows up in the case that includes memory and drops
	// out of both disk-only cases.
	MakeTestBlueprint(TEXT("/Game/Doors/BP_Gate"), AActor::StaticClass());
	// Proves that the generated class is in the file. Without this, its absence from the filtered
	// results could just mean that it was never written.
	ASSERT_NE(ReadSavedPackageText(TEXT("/Game/Doors/BP_Door")).Find(TEXT("Asset Name=\"BP_Door_C\"")), INDEX_NONE)
		<< "the file lists the generated class; the registry's filtering hides it";

	struct FCase
	{
		const char* Why;
		bool bSkipFiltered;
		bool bIncludeOnlyOnDisk;
		TArray<FString> Expected;
	};
	// The first two rows differ only in the disk flag, the last two only in filtering. BP_Door_C
	// therefore appears through filtering alone, and BP_Gate disappears through the disk flag
	// alone.
	const FCase Cases[] = {
		{"filtered, memory and disk", true, false, {TEXT("/Game/Doors/BP_Door.BP_Door"), TEXT("/Game/Doors/BP_Gate.BP_Gate")}},
		{"filtered, disk only", true, true, {TEXT("/Game/Doors/BP_Door.BP_Door")}},
		{"unfiltered lists every record", false, true, {TEXT("/Game/Doors/BP_Door.BP_Door"), TEXT("/Game/Doors/BP_Door.BP_Door_C")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FARFilter Filter;
		Filter.PackagePaths.Add(TEXT("/Game/Doors"));
		Filter.bIncludeOnlyOnDiskAssets = Case.bIncludeOnlyOnDisk;
		TArray<FAssetData> Assets;
		Registry().GetAssets(Filter, Assets, Case.bSkipFiltered);
		TArray<FString> Paths = ObjectPaths(Assets);
		// Sorting makes the comparison independent of the registry's order. "BP_Door.BP_Door" is a
		// prefix of "BP_Door.BP_Door_C" and so comes first, as the table expects.
		Paths.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
		EXPECT_EQ(Paths, Case.Expected);
	}
	// A single lookup filters by default too; the generated class is found only when the third
	// argument turns that off.
	EXPECT_FALSE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Doors/BP_Door.BP_Door_C"))).IsValid());
	EXPECT_TRUE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Doors/BP_Door.BP_Door_C")), false, false).IsValid());
}

TEST(AssetRegistry, AFileThatDoesNotParseIsSkippedWithAWarning)
{
	FScopedTestProject Project;
	SaveAndUnload(MakeAsset(TEXT("/Game/Good")));
	FFileHelper::SaveStringToFile(TEXT("not a package"), *Project.PackageFile(TEXT("/Game/Bad")));
	// Capturing starts after both files are written and before the scan, so the count covers the
	// scan's own warnings. Exactly one means that the bad file is reported once and the good one
	// still gets its entry.
	FLogCapture Log;
	Registry().SearchAllAssets(true);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Bad.uasset: the file does not start with a Begin Package line")), 1);
	EXPECT_TRUE(Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Good.Good"))).IsValid());
	EXPECT_FALSE(Registry().HasAssets(TEXT("/Game/Nothing")));
	EXPECT_TRUE(Registry().HasAssets(TEXT("/Game")));
}

// As the engine reads a package's summary and not its exports: a fault past the head does not keep the asset out.
TEST(AssetRegistry, OnlyAPackagesHeadIsReadForItsEntry)
{
	FScopedTestProject Project;
	// The tag value contains "Begin Object", so a reader that ended the head at the first match of
	// those words would miss the Import line after it. The referencer check on Mortar catches
	// that. The broken line comes after the real Begin Object, outside the head.
	const FString Text = TEXT("Begin Package Name=\"/Game/Half\" Version=1\n")
						 TEXT("   Asset Name=\"Half\" Class=/Script/Engine.Material\n")
						 TEXT("   AssetTag Asset=\"Half\" Name=\"Label\" Value=\"Begin Object in a value\"\n")
						 TEXT("   Import Package=\"/Game/Mortar\"\n")
						 TEXT("Begin Object Class=/Script/Engine.Material Name=\"Half\"\n")
						 TEXT("   not a property line\n");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Project.PackageFile(TEXT("/Game/Half"))));
	// Here the malformed Asset line stands before Begin Object, inside the head, so the whole
	// package is refused.
	FFileHelper::SaveStringToFile(TEXT("Begin Package Name=\"/Game/Bad\" Version=1\n   Asset Broken\nBegin Object\n"), *Project.PackageFile(TEXT("/Game/Bad")));
	FLogCapture Log;
	Registry().SearchAllAssets(true);
	const FAssetData Half = Registry().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Half.Half")));
	ASSERT_TRUE(Half.IsValid());
	EXPECT_EQ(Half.GetTagValueRef<FString>(TEXT("Label")), TEXT("Begin Object in a value"));
	TArray<FName> Referencers;
	// Mortar has no file of its own; the edge is known purely from the import line in Half.
	Registry().GetReferencers(TEXT("/Game/Mortar"), Referencers);
	EXPECT_EQ(Referencers, TArray<FName>({TEXT("/Game/Half")}));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Bad.uasset: a head line with bad attributes")), 1) << "a fault in the head still keeps it out";
	EXPECT_FALSE(Registry().HasAssets(TEXT("/Game/Bad")));
}

// Queries narrowed by the package, folder, class and referencer indexes must follow every change of the files.
TEST(AssetRegistry, IndexedQueriesFollowRescansAndRemovals)
{
	FScopedTestProject Project;
	// Writes the package and scans just that file, so the registry is current on return. Calling
	// it again with the same name replaces the earlier contents.
	const auto WritePackage = [&Project](const TCHAR* Name, const TCHAR* Class, const TCHAR* Import) {
		FString Text = FString::Printf(TEXT("Begin Package Name=\"%s\" Version=1\n\tAsset Name=\"%s\" Class=%s\n"), Name, *FPackageName::GetShortName(Name), Class);
		// Tests the first character, so Import must not be null; an empty string leaves the import
		// line out.
		if (*Import)
		{
			Text += FString::Printf(TEXT("\tImport Package=\"%s\"\n"), Import);
		}
		Text += TEXT("End Package\n");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Project.PackageFile(Name)));
		Registry().ScanFilesSynchronous({Project.PackageFile(Name)});
	};
	const auto Query = [](TFunctionRef<void(FARFilter&)> Fill) {
		FARFilter Filter;
		Fill(Filter);
		// A query that names no folder is confined to everything under /Game. A folder set by the
		// caller stays non-recursive, which is why asking for the Walls folder returns Brick and
		// Mortar but not Deep/Stone.
		if (Filter.PackagePaths.IsEmpty())
		{
			// The engine's own content holds materials and textures too.
			Filter.PackagePaths.Add(TEXT("/Game"));
			Filter.bRecursivePaths = true;
		}
		TArray<FAssetData> Assets;
		Registry().GetAssets(Filter, Assets);
		return ObjectPaths(Assets);
	};
	const FTopLevelAssetPath Material(TEXT("/Script/Engine"), TEXT("Material"));
	const FTopLevelAssetPath Texture(TEXT("/Script/Engine"), TEXT("Texture2D"));
	Registry().SearchAllAssets(true);
	WritePackage(TEXT("/Game/Walls/Brick"), TEXT("/Script/Engine.Material"), TEXT("/Game/Walls/Mortar"));
	WritePackage(TEXT("/Game/Walls/Mortar"), TEXT("/Script/Engine.Texture2D"), TEXT(""));
	WritePackage(TEXT("/Game/Walls/Deep/Stone"), TEXT("/Script/Engine.Material"), TEXT("/Game/Walls/Mortar"));

	EXPECT_EQ(Query([&](FARFilter& F) { F.ClassPaths.Add(Material); }), TArray<FString>({TEXT("/Game/Walls/Brick.Brick"), TEXT("/Game/Walls/Deep/Stone.Stone")}));
	EXPECT_EQ(Query([](FARFilter& F) { F.PackagePaths.Add(TEXT("/game/walls")); }), TArray<FString>({TEXT("/Game/Walls/Brick.Brick"), TEXT("/Game/Walls/Mortar.Mortar")}))
		<< "folders match whatever their case";
	// The names go in as Mortar, Brick and come back as Brick, Mortar: results do not follow the
	// order of the filter.
	EXPECT_EQ(Query([](FARFilter& F) { F.PackageNames = {TEXT("/Game/Walls/Mortar"), TEXT("/Game/Walls/Brick")}; }),
		TArray<FString>({TEXT("/Game/Walls/Brick.Brick"), TEXT("/Game/Walls/Mortar.Mortar")}));
	TArray<FName> Referencers;
	Registry().GetReferencers(TEXT("/Game/Walls/Mortar"), Referencers);
	EXPECT_EQ(Referencers.Num(), 2);

	// Brick becomes a texture that imports nothing; Stone's file goes away.
	WritePackage(TEXT("/Game/Walls/Brick"), TEXT("/Script/Engine.Texture2D"), TEXT(""));
	IFileManager::Get().Delete(*Project.PackageFile(TEXT("/Game/Walls/Deep/Stone")));
	// Deleting the file does not tell the registry by itself; a forced rescan of the folder lets
	// it notice that Stone is gone.
	Registry().ScanPathsSynchronous({TEXT("/Game/Walls/Deep")}, true);

	EXPECT_TRUE(Query([&](FARFilter& F) { F.ClassPaths.Add(Material); }).IsEmpty());
	// Brick must have left the Material entries and joined the Texture2D ones; a stale class index
	// would fail this check or the one above.
	EXPECT_EQ(Query([&](FARFilter& F) { F.ClassPaths.Add(Texture); }), TArray<FString>({TEXT("/Game/Walls/Brick.Brick"), TEXT("/Game/Walls/Mortar.Mortar")}));
	EXPECT_TRUE(Query([](FARFilter& F) { F.PackagePaths.Add(TEXT("/Game/Walls/Deep")); }).IsEmpty());
	EXPECT_FALSE(Registry().HasAssets(TEXT("/Game/Walls/Deep")));
	EXPECT_TRUE(Registry().HasAssets(TEXT("/Game/Walls")));
	Referencers.Reset();
	Registry().GetReferencers(TEXT("/Game/Walls/Mortar"), Referencers);
	// Both edges end in different ways: Brick was rescanned without its import, and Stone's
	// package was removed.
	EXPECT_TRUE(Referencers.IsEmpty());
}

TEST(AssetRegistry, ACopiedRecordKeepsItsTagsWhenTheOriginalChanges)
{
	FAssetDataTagMap Original;
	Original.Add(TEXT("Label"), TEXT("wooden"));
	// The copy is taken before the changes below, which replace an existing key and add a new one.
	// It must still read "wooden" and hold one tag, so neither kind of change may reach it through
	// shared storage.
	const FAssetDataTagMap Copy = Original;
	Original.Add(TEXT("Label"), TEXT("iron"));
	Original.Add(TEXT("Weight"), TEXT("3"));
	ASSERT_NE(Copy.Find(TEXT("Label")), nullptr);
	EXPECT_EQ(*Copy.Find(TEXT("Label")), TEXT("wooden"));
	EXPECT_EQ(Copy.Num(), 1);
	EXPECT_EQ(*Original.Find(TEXT("Label")), TEXT("iron"));
}
