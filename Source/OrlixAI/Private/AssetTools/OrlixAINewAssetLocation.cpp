#include "AssetTools/OrlixAINewAssetLocation.h"

#include "Misc/PackageName.h"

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
}
