#include "AssetTools/OrlixAINewAssetLocation.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAINameCheck.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/ObjectRedirector.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{
	int32 NewAssetLocationUtf8Bytes(const FString& Text)
	{
		return FTCHARToUTF8(*Text).Length();
	}

	/**
	 * The real path of a file that may not exist yet: its nearest existing ancestor resolved, then the missing
	 * rest, which holds no link. Empty when an entry on the way cannot be resolved (a dangling or looping link).
	 */
	FString NewAssetLocationResolve(const FString& Filename)
	{
		FString Existing = FPaths::ConvertRelativePathToFull(Filename);
		FString Missing;
		for (;;)
		{
			struct stat Info;
			const bool bExists = lstat(TCHAR_TO_UTF8(*Existing), &Info) == 0;
			const int Error = errno;
			if (bExists)
			{
				const FString Resolved = OrlixAIFileUtils::GetRealPath(Existing);
				return Resolved.IsEmpty() ? FString() : Resolved + Missing;
			}
			// A file where a folder should be fails the write later, as it would anyway; only its place matters here.
			const FString Parent = FPaths::GetPath(Existing);
			if ((Error != ENOENT && Error != ENOTDIR) || Parent.IsEmpty() || Parent == Existing)
			{
				return FString();
			}
			Missing = TEXT("/") + FPaths::GetCleanFilename(Existing) + Missing;
			Existing = Parent;
		}
	}
}

namespace
{
	/** The spelling Segment has among Names: its own when present, else the first equal in another letter case; empty when none. */
	FString NewAssetLocationSpellingAmong(TArray<FString> Names, const FString& Segment)
	{
		if (Names.ContainsByPredicate([&Segment](const FString& Name) { return Name.Equals(Segment, ESearchCase::CaseSensitive); }))
		{
			return Segment;
		}
		Names.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
		const FString* Found = Names.FindByPredicate([&Segment](const FString& Name) { return Name.Equals(Segment, ESearchCase::IgnoreCase); });
		return Found ? *Found : FString();
	}

	/**
	 * The spelling of the folder Segment directly under the package folder Parent: that of a folder on disk, else
	 * that of the folders of assets the registry knows below it (made and not saved yet); empty when it exists in
	 * neither.
	 */
	FString NewAssetLocationFindSubfolder(const FString& Parent, const FString& Segment)
	{
		// The folder Parent is on disk is where a package named Segment in it would be written.
		const FString Directory = FPaths::GetPath(FPackageName::LongPackageNameToFilename(Parent + TEXT("/") + Segment));
		// Every entry counts, as on a disk that ignores letter case: a link to a folder is the folder it stands for.
		TArray<FString> OnDisk;
		IFileManager::Get().FindFiles(OnDisk, *(Directory / TEXT("*")), true, true);
		const FString FromDisk = NewAssetLocationSpellingAmong(MoveTemp(OnDisk), Segment);
		if (!FromDisk.IsEmpty())
		{
			return FromDisk;
		}
		// The registry's folders ignore letter case: every asset below the folder, in whatever spelling, is found.
		TArray<FAssetData> Known;
		IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
		Registry.GetAssetsByPath(FName(*(Parent + TEXT("/") + Segment)), Known, true, false);
		TArray<FString> InRegistry;
		for (const FAssetData& Asset : Known)
		{
			TArray<FString> Below;
			Asset.PackagePath.ToString().RightChop(Parent.Len() + 1).ParseIntoArray(Below, TEXT("/"));
			if (!Below.IsEmpty())
			{
				InRegistry.AddUnique(Below[0]);
			}
		}
		return NewAssetLocationSpellingAmong(MoveTemp(InRegistry), Segment);
	}
}

namespace OrlixAINewAssetLocation
{
	bool HasUnsafeSegment(const FString& Path)
	{
		int32 BackslashIndex = INDEX_NONE;
		if (Path.FindChar(TEXT('\\'), BackslashIndex))
		{
			return true;
		}
		TArray<FString> Segments;
		TrimTrailingSlash(Path).ParseIntoArray(Segments, TEXT("/"), false);
		// The leading "/" gives one empty first segment; every later one must hold a name.
		for (int32 Index = 1; Index < Segments.Num(); ++Index)
		{
			const FString& Segment = Segments[Index];
			if (Segment.IsEmpty() || Segment == TEXT(".") || Segment == TEXT(".."))
			{
				return true;
			}
		}
		return false;
	}

	bool IsGameFolder(const FString& Folder)
	{
		const FString Trimmed = TrimTrailingSlash(Folder);
		if (!Trimmed.Equals(TEXT("/Game"), ESearchCase::IgnoreCase) && !Trimmed.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase))
		{
			return false;
		}
		return !HasUnsafeSegment(Folder) && FName::IsValidXName(Trimmed.Replace(TEXT("/"), TEXT("")), INVALID_LONGPACKAGE_CHARACTERS);
	}

	bool IsValidAssetName(const FString& Name)
	{
		// "None" in any case is the empty name: the asset would be made under a generated name its package does not carry.
		return !Name.IsEmpty() && !Name.Equals(TEXT("None"), ESearchCase::IgnoreCase) && OrlixAINameCheck::WhyNameIsRefused(Name, TEXT("asset name")).IsEmpty() && FName::IsValidXName(Name, INVALID_OBJECTNAME_CHARACTERS)
			&& FName::IsValidXName(Name, INVALID_LONGPACKAGE_CHARACTERS);
	}

	FString TrimTrailingSlash(const FString& Folder)
	{
		return Folder.EndsWith(TEXT("/"), ESearchCase::CaseSensitive) ? Folder.LeftChop(1) : Folder;
	}

	FString MatchExistingFolder(const FString& Folder)
	{
		if (!IsGameFolder(Folder))
		{
			return Folder;
		}
		TArray<FString> Segments;
		TrimTrailingSlash(Folder).ParseIntoArray(Segments, TEXT("/"));
		FString Matched = TEXT("/Game");
		bool bExists = true;
		for (int32 Index = 1; Index < Segments.Num(); ++Index)
		{
			// Nothing lies below a folder that does not exist: the rest is new and keeps the spelling it was given.
			const FString Found = bExists ? NewAssetLocationFindSubfolder(Matched, Segments[Index]) : FString();
			bExists = !Found.IsEmpty();
			Matched += TEXT("/") + (bExists ? Found : Segments[Index]);
		}
		return Matched;
	}

	FString MakePackageName(const FString& Folder, const FString& Name)
	{
		FString PackageName = TrimTrailingSlash(Folder);
		PackageName.PathAppend(*Name, Name.Len());
		return PackageName;
	}

	EVerdict Check(const FString& Folder, const FString& Name)
	{
		if (!IsGameFolder(Folder))
		{
			return EVerdict::OutOfScope;
		}
		if (!IsValidAssetName(Name))
		{
			return EVerdict::InvalidName;
		}
		const FString PackageName = MakePackageName(Folder, Name);
		if (!PackageName.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase) || !FPackageName::IsValidLongPackageName(PackageName))
		{
			return EVerdict::OutOfScope;
		}
		return EVerdict::Ok;
	}

	FString InvalidNameMessage(const FString& Name)
	{
		const FString Hidden = OrlixAINameCheck::WhyNameIsRefused(Name, TEXT("asset name"));
		return Hidden.IsEmpty() ? FString::Printf(TEXT("Invalid asset name '%s'"), *Name) : Hidden;
	}

	FString DescribeTooLong(const FString& PackageName)
	{
		const FString Filename = FPaths::ConvertRelativePathToFull(FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension()));
		const FString FileName = FPaths::GetCleanFilename(Filename);
		if (NewAssetLocationUtf8Bytes(FileName) > MaxFileNameBytes)
		{
			return FString::Printf(TEXT("Asset name '%s' is too long: its file '%s' would take %d bytes, and a file name may take at most %d"),
				*FPackageName::GetShortName(PackageName), *FileName, NewAssetLocationUtf8Bytes(FileName), MaxFileNameBytes);
		}
		TArray<FString> Folders;
		FPackageName::GetLongPackagePath(PackageName).ParseIntoArray(Folders, TEXT("/"));
		for (const FString& Folder : Folders)
		{
			if (NewAssetLocationUtf8Bytes(Folder) > MaxFileNameBytes)
			{
				return FString::Printf(TEXT("Folder name '%s' is too long: it takes %d bytes, and a folder name may take at most %d"), *Folder,
					NewAssetLocationUtf8Bytes(Folder), MaxFileNameBytes);
			}
		}
		if (NewAssetLocationUtf8Bytes(Filename) > MaxPathBytes)
		{
			return FString::Printf(TEXT("Package '%s' is too long: its file's path would take %d bytes, and a path may take at most %d"), *PackageName,
				NewAssetLocationUtf8Bytes(Filename), MaxPathBytes);
		}
		return FString();
	}

	FString OutsideProjectMessage(const FString& PackageName)
	{
		return FString::Printf(TEXT("The file of '%s' lies outside the project: a symbolic link in its folder leads out of it"), *PackageName);
	}

	FRefusal CheckPlace(const FString& Folder, const FString& Name, const FString& OutOfScopeMessage, const FString& OutOfScopeSuggestion,
		FString& OutFolder)
	{
		switch (Check(Folder, Name))
		{
		case EVerdict::OutOfScope:
			return {OrlixAIErrorCodes::OutOfScope, OutOfScopeMessage, OutOfScopeSuggestion};
		case EVerdict::InvalidName:
			return {OrlixAIErrorCodes::InvalidName, InvalidNameMessage(Name), TEXT("Use a name of letters, digits and underscores")};
		case EVerdict::Ok:
			break;
		}
		const FString TooLong = DescribeTooLong(MakePackageName(Folder, Name));
		if (!TooLong.IsEmpty())
		{
			return {OrlixAIErrorCodes::NameTooLong, TooLong, TEXT("Use a shorter name or a folder nearer the content root")};
		}
		// The folder in the spelling it has on disk is where the file goes, and so what a link on the way decides.
		OutFolder = MatchExistingFolder(Folder);
		const FString PackageName = MakePackageName(OutFolder, Name);
		if (!IsFileInsideProject(FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension())))
		{
			return {OrlixAIErrorCodes::OutOfScope, OutsideProjectMessage(PackageName), TEXT("Pick a folder whose files stay inside the project")};
		}
		return FRefusal();
	}

	bool IsFileInsideProject(const FString& Filename)
	{
		const FString Project = OrlixAIFileUtils::GetRealPath(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()));
		const FString Resolved = NewAssetLocationResolve(Filename);
		return !Project.IsEmpty() && !Resolved.IsEmpty() && FPaths::IsUnderDirectory(Resolved, Project);
	}

	bool IsPackageTaken(const FString& PackageName)
	{
		// Assets still only in memory count too: a new asset must not replace unsaved work.
		TArray<FAssetData> Existing;
		IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
		Registry.GetAssetsByPackageName(FName(*PackageName), Existing, false, true);
		return !Existing.IsEmpty() || FPackageName::DoesPackageExist(PackageName);
	}

	bool IsPackageTakenFor(const FString& PackageName, const UObject* Asset)
	{
		if (!IsPackageTaken(PackageName))
		{
			return false;
		}
		TArray<FAssetData> Existing;
		IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
		Registry.GetAssetsByPackageName(FName(*PackageName), Existing, false, true);
		const FTopLevelAssetPath RedirectorClassPath = UObjectRedirector::StaticClass()->GetClassPathName();
		const bool bOwnRedirectorsOnly = !Existing.IsEmpty() && !Existing.ContainsByPredicate([&RedirectorClassPath, Asset](const FAssetData& Record) {
			const UObjectRedirector* Redirector = Record.AssetClassPath == RedirectorClassPath ? Cast<UObjectRedirector>(Record.GetAsset()) : nullptr;
			const UClass* Class = Redirector ? Cast<UClass>(Redirector->DestinationObject) : nullptr;
			return !Redirector || (Redirector->DestinationObject != Asset && !(Class && Class->ClassGeneratedBy == Asset));
		});
		return !bOwnRedirectorsOnly;
	}
}
