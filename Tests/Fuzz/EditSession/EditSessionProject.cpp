/*
 * Gives each edit session a project folder to run on and carries it through restarts. Initialize
 * makes the folder once; Open restores the files and starts the module, Close tears the module and
 * the loaded objects down, and Reopen starts again on the files left behind. Between those steps,
 * the remaining methods save and load packages and compare three views of the project: the files
 * on disk, the asset registry and the loaded objects. The sample's content folder serves as the
 * reference for what a session changed.
 */
#include "EditSessionProject.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Editor.h"
#include "EditSessionModel.h"
#include "Engine/Blueprint.h"
#include "FuzzEditorModules.h"
#include "HAL/PlatformOutputDevices.h"
#include "LogCapture.h"
#include "Misc/FeedbackContext.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include <cstdlib>
#include <filesystem>

namespace
{
	namespace fs = std::filesystem;

	// Paths cross between the engine and the standard library as UTF-8.
	fs::path ToPath(const FString& Text)
	{
		return fs::path(TCHAR_TO_UTF8(*Text));
	}

	FString FromPath(const fs::path& Path)
	{
		return UTF8_TO_TCHAR(Path.string().c_str());
	}

	/** Writes the package to its file, as the editor's save does. */
	bool SavePackageFile(UPackage* Package)
	{
		// The asset is the object with the package's short name: "/Game/Maps/Demo" must hold
		// "Demo". A package without such an object is not written and counts as failed.
		UObject* Asset = FindObject<UObject>(Package, *FPackageName::GetShortName(Package->GetName()));
		FSavePackageArgs Args;
		Args.TopLevelFlags = RF_Standalone;
		Args.Error = GWarn;
		const FString Filename = FPackageName::LongPackageNameToFilename(Package->GetName(), FPackageName::GetAssetPackageExtension());
		return Asset && UPackage::SavePackage(Package, Asset, *Filename, Args);
	}

	IAssetRegistry& Registry()
	{
		return FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	}

	/** Whether a log line says a load went wrong: a package that failed, a line skipped, an object not found. */
	bool IsLoadProblem(const FLogCapture::FLine& Line)
	{
		const ELogVerbosity::Type Verbosity = Line.Verbosity;
		return Verbosity == ELogVerbosity::Error || Verbosity == ELogVerbosity::Fatal || Verbosity == ELogVerbosity::Warning;
	}
}

// The steps depend on each other: ResetFiles uses the folder members set here, and the project
// path and HOME are set before the modules load, so that whatever these read while loading comes
// from this folder.
void FEditSessionProject::Initialize(const FString& SampleProjectDir)
{
	// mkdtemp writes the final name into this array, so it has to be a writable copy and not a
	// literal.
	char Template[] = "/tmp/orlix-edit-session-XXXXXX";
	ProjectDir = UTF8_TO_TCHAR(mkdtemp(Template));
	ContentDir = ProjectDir / TEXT("Content");
	OutsideDir = ProjectDir + TEXT("-outside");
	SampleContentDir = SampleProjectDir / TEXT("Content");
	fs::copy_file(ToPath(SampleProjectDir / TEXT("DemoProject.uproject")), ToPath(ProjectDir / TEXT("DemoProject.uproject")));
	// The project's C++ source, which read_source reads; no tool writes it.
	fs::copy(ToPath(SampleProjectDir / TEXT("Source")), ToPath(ProjectDir / TEXT("Source")), fs::copy_options::recursive);
	FPaths::SetProjectFilePath(ProjectDir / TEXT("DemoProject.uproject"));
	setenv("HOME", TCHAR_TO_UTF8(*(ProjectDir / TEXT("Home"))), 1);
	ResetFiles();
	LoadEditorModulesBesideFuzzer();
	FModuleManager::Get().LoadModuleChecked(TEXT("MaterialEditor"));
	FModuleManager::Get().LoadModuleChecked(TEXT("UMGEditor"));
}

void FEditSessionProject::ResetFiles() const
{
	// The project's own state (sessions, change review, settings) starts afresh with its content.
	for (const TCHAR* Folder : {TEXT("Content"), TEXT("Saved"), TEXT("Home")})
	{
		// Removing a tree removes a symbolic link inside it, not the folder the link leads to, so
		// OutsideDir is emptied on its own below. A folder that does not exist yet is no error
		// here.
		fs::remove_all(ToPath(ProjectDir / Folder));
	}
	fs::remove_all(ToPath(OutsideDir));
	fs::create_directories(ToPath(OutsideDir));
	fs::create_directories(ToPath(ProjectDir / TEXT("Home")));
	fs::copy(ToPath(SampleContentDir), ToPath(ContentDir), fs::copy_options::recursive);
	fs::create_directory_symlink(ToPath(OutsideDir), ToPath(ContentDir / TEXT("Linked")));
}

// Overwrites Module without deleting an earlier one, so Close has to come between two starts.
void FEditSessionProject::StartModule()
{
	// The scan runs to its end before the module starts, so the module finds the registry already
	// filled from the files.
	Registry().SearchAllAssets(true);
	GEditor->ResetTransaction(FText::GetEmpty());
	Module = new FOrlixAIModule();
	Module->StartupModule();
}

void FEditSessionProject::Open()
{
	// The editor logs to the project's log file from its start, and read_logs reads that file: each session has its
	// own, made afresh with the project's files.
	if (LogFile)
	{
		// The device leaves GLog before it is destroyed; otherwise GLog would keep a pointer to a
		// dead object.
		GLog->RemoveOutputDevice(LogFile.Get());
		LogFile.Reset();
	}
	ResetFiles();
	LogFile = MakeUnique<FOutputDeviceFile>(*FPlatformOutputDevices::GetAbsoluteLogFilename(), true);
	GLog->AddOutputDevice(LogFile.Get());
	StartModule();
}

void FEditSessionProject::Reopen()
{
	StartModule();
}

// The order matters: the module goes first, then the undo buffer, which can hold references to
// project objects, and only then are the objects marked and collected.
bool FEditSessionProject::Close(FString& OutLeftovers)
{
	if (Module)
	{
		Module->ShutdownModule();
		delete Module;
		Module = nullptr;
	}
	GEditor->ResetTransaction(FText::GetEmpty());
	// What quitting does to the project: none of its objects outlives the editor.
	for (UPackage* Package : EditSessionModel::LoadedProjectPackages())
	{
		TArray<UObject*> Objects;
		GetObjectsWithOuter(Package, Objects, true);
		Objects.Add(Package);
		for (UObject* Object : Objects)
		{
			// Clears the flags that mark an object as one to keep, then marks it as garbage, so
			// that the collection below can destroy it.
			Object->ClearFlags(RF_Standalone | RF_Public | RF_MarkAsRootSet);
			Object->MarkAsGarbage();
		}
	}
	CollectGarbage(RF_NoFlags);
	OutLeftovers.Reset();
	// With RF_NoFlags the iterator also visits class default objects, which it leaves out by
	// default, so a generated class's defaults count as leftovers too.
	for (TObjectIterator<UObject> It(RF_NoFlags); It; ++It)
	{
		const FString PackageName = It->GetOutermost()->GetName();
		if (PackageName.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase))
		{
			OutLeftovers += It->GetPathName() + TEXT("\n");
		}
	}
	return OutLeftovers.IsEmpty();
}

TArray<FString> FEditSessionProject::PackagesOnDisk() const
{
	TArray<FString> Packages;
	const fs::path Root = ToPath(ContentDir);
	// The error code keeps the iterator from throwing; a folder that cannot be opened gives an
	// empty list.
	std::error_code Error;
	for (fs::recursive_directory_iterator It(Root, Error), End; It != End; It.increment(Error))
	{
		const fs::path& Path = It->path();
		if (It->is_regular_file() && (Path.extension() == ".uasset" || Path.extension() == ".umap"))
		{
			fs::path Relative = fs::relative(Path, Root);
			// Without its extension, "Maps/Demo.umap" becomes "/Game/Maps/Demo".
			Relative.replace_extension();
			Packages.Add(TEXT("/Game/") + FromPath(Relative));
		}
	}
	Packages.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
	return Packages;
}

TArray<FString> FEditSessionProject::PackagesInRegistry() const
{
	TArray<FAssetData> Assets;
	// The flag limits the answer to what the registry read from disk, so assets that exist only in
	// memory are not listed.
	Registry().GetAllAssets(Assets, true);
	TArray<FString> Packages;
	for (const FAssetData& Asset : Assets)
	{
		const FString Package = Asset.PackageName.ToString();
		// One package may hold several assets, so its name is added once. The comparison is exact,
		// because FString's == ignores letter case.
		if (Package.StartsWith(TEXT("/Game/"), ESearchCase::CaseSensitive)
			&& !Packages.ContainsByPredicate([&Package](const FString& Known) { return Known.Equals(Package, ESearchCase::CaseSensitive); }))
		{
			Packages.Add(Package);
		}
	}
	Packages.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
	return Packages;
}

TArray<FString> FEditSessionProject::FilesOutside() const
{
	TArray<FString> Files;
	std::error_code Error;
	for (fs::recursive_directory_iterator It(ToPath(OutsideDir), Error), End; It != End; It.increment(Error))
	{
		Files.Add(FromPath(It->path()));
	}
	return Files;
}

FString FEditSessionProject::PackageFileClass(const FString& Package) const
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FPackageName::LongPackageNameToFilename(Package, FPackageName::GetAssetPackageExtension())))
	{
		return FString();
	}
	// The header's first asset line: `   Asset Name="X" Class=/Script/Module.Class`.
	const int32 Asset = Text.Find(TEXT("Asset Name="), ESearchCase::CaseSensitive);
	// The search starts at the asset line, so an earlier "Class=" in the text is not taken.
	const int32 Class = Asset == INDEX_NONE ? INDEX_NONE : Text.Find(TEXT("Class="), ESearchCase::CaseSensitive, ESearchDir::FromStart, Asset);
	if (Class == INDEX_NONE)
	{
		return FString();
	}
	int32 End = Class;
	while (End < Text.Len() && Text[End] != TEXT('\n') && Text[End] != TEXT(' '))
	{
		++End;
	}
	// Skips the six characters of "Class=". From "Class=/Script/Engine.Blueprint" the path is
	// "/Script/Engine.Blueprint" and the result "Blueprint".
	const FString Path = Text.Mid(Class + 6, End - Class - 6);
	int32 Dot = INDEX_NONE;
	return Path.FindLastChar(TEXT('.'), Dot) ? Path.RightChop(Dot + 1) : Path;
}

TMap<FString, FString> FEditSessionProject::PackageTexts(const TArray<FString>& Packages) const
{
	TMap<FString, FString> Texts;
	for (const FString& Package : Packages)
	{
		FString Text;
		if (FFileHelper::LoadFileToString(Text, *FPackageName::LongPackageNameToFilename(Package, FPackageName::GetAssetPackageExtension())))
		{
			Texts.Add(Package, MoveTemp(Text));
		}
	}
	return Texts;
}

bool FEditSessionProject::IsSampleFile(const FString& Package, const FString& Text) const
{
	FString Sample;
	// RightChop(6) takes off "/Game/", which leaves the path below the content folder.
	return FFileHelper::LoadFileToString(Sample, *(SampleContentDir / Package.RightChop(6) + TEXT(".uasset"))) && Sample.Equals(Text, ESearchCase::CaseSensitive);
}

TArray<FString> FEditSessionProject::SaveAll() const
{
	TArray<FString> Failed;
	for (UPackage* Package : EditSessionModel::LoadedProjectPackages())
	{
		// Packages that are not dirty are passed over, so their files keep their bytes.
		if (Package->IsDirty() && !SavePackageFile(Package))
		{
			Failed.Add(Package->GetName());
		}
	}
	return Failed;
}

TArray<FString> FEditSessionProject::Save(const TArray<FString>& Packages) const
{
	TArray<FString> Failed;
	for (UPackage* Package : EditSessionModel::LoadedProjectPackages())
	{
		const FString Name = Package->GetName();
		if (Packages.ContainsByPredicate([&Name](const FString& Wanted) { return Wanted.Equals(Name, ESearchCase::CaseSensitive); }) && !SavePackageFile(Package))
		{
			Failed.Add(Name);
		}
	}
	return Failed;
}

TArray<FString> FEditSessionProject::AffectedPackages() const
{
	std::map<FString, FString, FExactTextLess> Texts;
	TArray<FString> Affected;
	for (const FString& Package : PackagesOnDisk())
	{
		const FString Relative = Package.RightChop(6) + TEXT(".uasset");
		FString Text;
		FString Sample;
		FFileHelper::LoadFileToString(Text, *(ContentDir / Relative));
		if (!FFileHelper::LoadFileToString(Sample, *(SampleContentDir / Relative)) || !Text.Equals(Sample, ESearchCase::CaseSensitive))
		{
			Affected.Add(Package);
		}
		// The text is kept for the import search below, which then reads no file again.
		Texts.emplace(Package, MoveTemp(Text));
	}
	std::error_code Error;
	for (fs::recursive_directory_iterator It(ToPath(SampleContentDir), Error), End; It != End; It.increment(Error))
	{
		fs::path Relative = fs::relative(It->path(), ToPath(SampleContentDir));
		Relative.replace_extension();
		const FString Package = TEXT("/Game/") + FromPath(Relative);
		if (It->is_regular_file() && !Texts.contains(Package))
		{
			Affected.Add(Package);
		}
	}
	// A package that imports an affected one loads differently too.
	for (int32 Index = 0; Index < Affected.Num(); ++Index)
	{
		const FString Import = FString::Printf(TEXT("Import Package=\"%s\""), *Affected[Index]);
		for (const auto& File : Texts)
		{
			const FString& Package = File.first;
			if (File.second.Contains(Import, ESearchCase::CaseSensitive)
				&& !Affected.ContainsByPredicate([&Package](const FString& Known) { return Known.Equals(Package, ESearchCase::CaseSensitive); }))
			{
				Affected.Add(Package);
			}
		}
	}
	return Affected;
}

TArray<FString> FEditSessionProject::Load(const TArray<FString>& Packages) const
{
	// Must exist before the first load, so that the lines logged by the loads land in it.
	FLogCapture Log;
	const TArray<FString> OnDisk = PackagesOnDisk();
	for (const FString& Package : Packages)
	{
		// Names with no file are skipped, so a deleted package is not reported as a failed load.
		if (OnDisk.ContainsByPredicate([&Package](const FString& File) { return File.Equals(Package, ESearchCase::CaseSensitive); }))
		{
			LoadPackage(nullptr, *Package, LOAD_None);
		}
	}
	TArray<FString> Problems;
	for (const FLogCapture::FLine& Line : Log.GetLines())
	{
		if (IsLoadProblem(Line))
		{
			Problems.Add(Line.Category.ToString() + TEXT(": ") + Line.Message);
		}
	}
	return Problems;
}

TArray<UBlueprint*> FEditSessionProject::LoadedBlueprints() const
{
	TArray<UBlueprint*> Blueprints;
	for (UPackage* Package : EditSessionModel::LoadedProjectPackages())
	{
		TArray<UObject*> Objects;
		// Only objects directly in the package are looked at, which is where a Blueprint asset
		// sits.
		GetObjectsWithOuter(Package, Objects, false);
		for (UObject* Object : Objects)
		{
			if (UBlueprint* Blueprint = Cast<UBlueprint>(Object); Blueprint && !Blueprint->HasAnyFlags(RF_MirroredGarbage))
			{
				Blueprints.Add(Blueprint);
			}
		}
	}
	return Blueprints;
}
