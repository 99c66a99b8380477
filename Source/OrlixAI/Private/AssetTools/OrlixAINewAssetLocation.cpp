#include "AssetTools/OrlixAINewAssetLocation.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIFileUtils.h"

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
		return !Name.IsEmpty() && FName::IsValidXName(Name, INVALID_OBJECTNAME_CHARACTERS)
			&& FName::IsValidXName(Name, INVALID_LONGPACKAGE_CHARACTERS);
	}

	FString TrimTrailingSlash(const FString& Folder)
	{
		return Folder.EndsWith(TEXT("/"), ESearchCase::CaseSensitive) ? Folder.LeftChop(1) : Folder;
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
		return FString::Printf(TEXT("Invalid asset name '%s'"), *Name);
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
}
