/*
 * Translates between long package names such as "/Game/Maps/A", object paths, export text and file
 * names. Conversions and name checks look up a name's root in a mount table that is built afresh
 * for each call from three standard roots plus the registered ones. The registered list is the
 * shared state here: RegisterMountPoint and UnRegisterMountPoint change it, so a name under a
 * custom root resolves only while that root is registered. The path-splitting helpers work on the
 * text alone and consult no mounts. FTopLevelAssetPath, at the end, splits a path into package and
 * asset names.
 */
#include "Misc/PackageName.h"
#include "CoreUObjectPrivate.h"
#include "Misc/Paths.h"
#include "UObject/TopLevelAssetPath.h"

namespace
{
	/** Characters a long package name may not hold (the engine's list; '.' keeps ".." out). */
	const TCHAR* const InvalidLongPackageCharacters = TEXT("\\:*?\"<>|' ,.&!~\n\r\t@#");

	// Pairs a package root with the folder that holds its files. Roots are compared whole, so
	// RootPath must keep its trailing slash; registration adds one where it is missing.
	struct FMountPoint
	{
		FString RootPath;
		FString ContentPath;
		bool bReadOnly = false;
	};

	// The list is allocated on first use and not freed, so it does not depend on the order in
	// which static objects are built or destroyed.
	TArray<FMountPoint>& RegisteredMountPoints()
	{
		static TArray<FMountPoint>* MountPoints = new TArray<FMountPoint>();
		return *MountPoints;
	}

	/** The standard roots follow FPaths, so a project set after start-up is picked up. */
	TArray<FMountPoint> AllMountPoints()
	{
		TArray<FMountPoint> MountPoints;
		MountPoints.Add({TEXT("/Game/"), FPaths::ProjectContentDir(), false});
		MountPoints.Add({TEXT("/Engine/"), FPaths::EngineContentDir(), true});
		MountPoints.Add({TEXT("/Temp/"), FPaths::ProjectSavedDir(), false});
		// Registered roots come after the standard ones and lookups take the first match, so
		// registering "/Game/" again does not redirect that root.
		MountPoints.Append(RegisteredMountPoints());
		return MountPoints;
	}

	// The search starts at index 1 to pass over the leading slash: "/Game/Maps/A" has its second
	// slash at 5 and gives "/Game/". A name with no second slash, such as "/Game", gives an empty
	// root, which matches no mount point.
	FString RootOf(const FString& LongName)
	{
		const int32 SecondSlash = LongName.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
		return SecondSlash == INDEX_NONE ? FString() : LongName.Left(SecondSlash + 1);
	}

	// The result points into MountPoints, so the caller must keep that array in a local for as
	// long as it uses the pointer. Null means the root is not mounted.
	const FMountPoint* FindMountPoint(const TArray<FMountPoint>& MountPoints, const FString& Root)
	{
		return MountPoints.FindByPredicate([&Root](const FMountPoint& Point) { return Point.RootPath.Equals(Root, ESearchCase::IgnoreCase); });
	}

	FString WithTrailingSlash(const FString& Path)
	{
		return Path.EndsWith(TEXT("/")) ? Path : Path + TEXT("/");
	}
}

// The checks run from the text's shape to the mount table and stop at the first failure, whose
// code goes to OutReason if given. On success OutReason is left untouched.
bool FPackageName::IsValidLongPackageName(FStringView InLongPackageNameView, bool bIncludeReadOnlyRoots, EErrorCode* OutReason)
{
	const FString InLongPackageName(InLongPackageNameView);
	auto Fail = [OutReason](EErrorCode Code) {
		if (OutReason)
		{
			*OutReason = Code;
		}
		return false;
	};
	if (InLongPackageName.IsEmpty())
	{
		return Fail(EErrorCode::PackageNameEmptyPath);
	}
	if (!InLongPackageName.StartsWith(TEXT("/")))
	{
		return Fail(EErrorCode::PackageNameStartsWithoutSlash);
	}
	if (InLongPackageName.Contains(TEXT("//")))
	{
		return Fail(EErrorCode::PackageNameContainsDoubleSlash);
	}
	if (InLongPackageName.EndsWith(TEXT("/")))
	{
		return Fail(EErrorCode::PackageNameEndsWithSlash);
	}
	for (const TCHAR Ch : InLongPackageName)
	{
		// The list holds '.', so an object path such as "/Game/A.A" fails here; callers must cut
		// it to its package part first.
		if (FCString::Strchr(InvalidLongPackageCharacters, Ch))
		{
			return Fail(EErrorCode::PackageNameIllegalCharacter);
		}
	}
	const FString Root = RootOf(InLongPackageName);
	// Fileless roots have no entry in the mount table, so they must be settled before the lookup,
	// which would report them as not mounted.
	if (IsFilelessRoot(InLongPackageName))
	{
		return bIncludeReadOnlyRoots ? true : Fail(EErrorCode::PackageNameReadOnlyRoot);
	}
	const TArray<FMountPoint> MountPoints = AllMountPoints();
	const FMountPoint* MountPoint = FindMountPoint(MountPoints, Root);
	if (!MountPoint)
	{
		return Fail(EErrorCode::PackageNamePathNotMounted);
	}
	if (MountPoint->bReadOnly && !bIncludeReadOnlyRoots)
	{
		return Fail(EErrorCode::PackageNameReadOnlyRoot);
	}
	return true;
}

bool FPackageName::IsValidObjectPath(FStringView InObjectPathView, FText* OutReason)
{
	const FString InObjectPath(InObjectPathView);
	int32 Dot;
	// A package name cannot hold a dot, so the first one ends it. The length test refuses a path
	// that stops at the dot: in "/Game/A." the dot is at 7 and the length is 8.
	if (!InObjectPath.FindChar('.', Dot) || Dot + 1 >= InObjectPath.Len())
	{
		if (OutReason)
		{
			*OutReason = FText::FromString(FString::Printf(TEXT("Object path '%s' is not a package name, '.' and an object name."), *InObjectPath));
		}
		return false;
	}
	if (!IsValidLongPackageName(InObjectPath.Left(Dot), true))
	{
		if (OutReason)
		{
			*OutReason = FText::FromString(FString::Printf(TEXT("Object path '%s' does not start with a valid package name."), *InObjectPath));
		}
		return false;
	}
	return true;
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename, const FString& InExtension)
{
	// Validation with read-only roots included also accepts fileless roots, which have no folder
	// to map to, hence the second test.
	if (!IsValidLongPackageName(InLongPackageName, true) || IsFilelessRoot(InLongPackageName))
	{
		return false;
	}
	const TArray<FMountPoint> MountPoints = AllMountPoints();
	const FString Root = RootOf(InLongPackageName);
	const FMountPoint* MountPoint = FindMountPoint(MountPoints, Root);
	if (!MountPoint || MountPoint->ContentPath.IsEmpty())
	{
		return false;
	}
	const FString Folder = WithTrailingSlash(MountPoint->ContentPath);
	// With the folder "X/Content/", "/Game/Maps/A" loses the six characters of its root and
	// becomes "X/Content/Maps/A". InExtension is appended as it stands, so it must bring its own
	// dot.
	FString Filename = Folder + InLongPackageName.RightChop(Root.Len()) + InExtension;
	// The name rules already keep ".." out; check the result stays inside the folder all the same.
	if (!FPaths::CollapseRelativeDirectories(Filename) || !FPaths::IsUnderDirectory(Filename, Folder))
	{
		return false;
	}
	// Assigned only once all checks have passed, so a failed call leaves the caller's string as it
	// was.
	OutFilename = Filename;
	return true;
}

FString FPackageName::LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension)
{
	FString Filename;
	if (!TryConvertLongPackageNameToFilename(InLongPackageName, Filename, InExtension))
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("LongPackageNameToFilename: '%s' is not a package name under a mounted content folder"), *InLongPackageName);
		return FString();
	}
	return Filename;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName, FString* OutFailureReason)
{
	// Both the file and the mount folders are made full paths, so that a relative and an absolute
	// spelling can match by prefix.
	FString Filename = FPaths::ConvertRelativePathToFull(InFilename);
	FPaths::NormalizeFilename(Filename);
	const FString Extension = FPaths::GetExtension(Filename, true);
	const FString WithoutExtension = Extension.IsEmpty() ? Filename : Filename.LeftChop(Extension.Len());
	for (const FMountPoint& MountPoint : AllMountPoints())
	{
		FString Folder = FPaths::ConvertRelativePathToFull(MountPoint.ContentPath);
		// The slash keeps a sibling folder from matching: without it, "Content" would also be a
		// prefix of "Content2/A".
		Folder = WithTrailingSlash(Folder);
		if (!MountPoint.ContentPath.IsEmpty() && WithoutExtension.StartsWith(Folder, ESearchCase::CaseSensitive))
		{
			const FString Candidate = MountPoint.RootPath + WithoutExtension.RightChop(Folder.Len());
			// A candidate that breaks the name rules does not end the search, since a later mount
			// point may also contain the file. For "Foo.Bar.uasset" only the last extension is
			// removed, and the dot left over makes the name invalid.
			if (IsValidLongPackageName(Candidate, true))
			{
				OutPackageName = Candidate;
				return true;
			}
		}
	}
	if (OutFailureReason)
	{
		*OutFailureReason = FString::Printf(TEXT("'%s' is not under a mounted content folder"), *InFilename);
	}
	return false;
}

FString FPackageName::FilenameToLongPackageName(const FString& InFilename)
{
	FString PackageName;
	return TryConvertFilenameToLongPackageName(InFilename, PackageName) ? PackageName : FString();
}

const FString& FPackageName::GetAssetPackageExtension()
{
	static const FString Extension(TEXT(".uasset"));
	return Extension;
}

const FString& FPackageName::GetMapPackageExtension()
{
	static const FString Extension(TEXT(".umap"));
	return Extension;
}

bool FPackageName::DoesPackageExist(const FString& LongPackageName, FString* OutFilename, bool /*InAllowTextFormats*/)
{
	// A package is an asset file or, holding a level, a map file.
	FString Filename;
	// The asset file is tried first, so it is the one reported when both files exist.
	if (!TryConvertLongPackageNameToFilename(LongPackageName, Filename, GetAssetPackageExtension()) || !FPaths::FileExists(Filename))
	{
		if (!TryConvertLongPackageNameToFilename(LongPackageName, Filename, GetMapPackageExtension()) || !FPaths::FileExists(Filename))
		{
			return false;
		}
	}
	if (OutFilename)
	{
		*OutFilename = Filename;
	}
	return true;
}

FString FPackageName::ObjectPathToPackageName(const FString& InObjectPath)
{
	int32 Dot;
	return InObjectPath.FindChar('.', Dot) ? InObjectPath.Left(Dot) : InObjectPath;
}

FString FPackageName::ObjectPathToObjectName(const FString& InObjectPath)
{
	// Searching from the end finds the innermost name: "/Game/A.A:Graph.Node" gives "Node". Text
	// without either separator is returned whole.
	const int32 Index = InObjectPath.FindLastCharByPredicate([](TCHAR Ch) { return Ch == '.' || Ch == ':'; });
	return Index == INDEX_NONE ? InObjectPath : InObjectPath.RightChop(Index + 1);
}

namespace
{
	/** The text inside one pair of surrounding double quotes, or the text as it is. */
	FString PackageNameStripDoubleQuotes(const FString& Text)
	{
		// The length test stops a single quote character from counting as both the opening and the
		// closing one.
		return Text.Len() >= 2 && Text.StartsWith(TEXT("\"")) && Text.EndsWith(TEXT("\"")) ? Text.Mid(1, Text.Len() - 2) : Text;
	}
}

bool FPackageName::ParseExportTextPath(const FString& InExportTextPath, FString* OutClassName, FString* OutObjectPath)
{
	int32 Quote;
	// Refuses an empty class name, and text whose only apostrophe is both first and last: in
	// "Class'" it is at 5 and the length 6 is below 7.
	if (!InExportTextPath.FindChar('\'', Quote) || Quote == 0 || !InExportTextPath.EndsWith(TEXT("'")) || InExportTextPath.Len() < Quote + 2)
	{
		return false;
	}
	const FString ClassName = InExportTextPath.Left(Quote);
	// The length leaves out the class name and both apostrophes: for "Class'/Game/A.A'", 16
	// characters with the apostrophe at 5, it takes 9 characters from index 6.
	const FString ObjectPath = PackageNameStripDoubleQuotes(InExportTextPath.Mid(Quote + 1, InExportTextPath.Len() - Quote - 2));
	if (ClassName.Contains(TEXT("\"")) || ObjectPath.IsEmpty() || ObjectPath.Contains(TEXT("'")) || ObjectPath.Contains(TEXT("\"")))
	{
		return false;
	}
	if (OutClassName)
	{
		*OutClassName = ClassName;
	}
	if (OutObjectPath)
	{
		*OutObjectPath = ObjectPath;
	}
	return true;
}

FString FPackageName::ExportTextPathToObjectPath(const FString& InExportTextPath)
{
	// Quotes may surround the whole text as well as the path inside the apostrophes; this removes
	// the outer pair and ParseExportTextPath the inner one. Text that does not parse, such as a
	// plain object path, comes back without its outer quotes.
	const FString Unquoted = PackageNameStripDoubleQuotes(InExportTextPath);
	FString ObjectPath;
	return ParseExportTextPath(Unquoted, nullptr, &ObjectPath) ? ObjectPath : Unquoted;
}

FString FPackageName::GetLongPackagePath(const FString& InLongPackageName)
{
	int32 Slash;
	return InLongPackageName.FindLastChar('/', Slash) ? InLongPackageName.Left(Slash) : InLongPackageName;
}

FString FPackageName::GetShortName(const FString& LongName)
{
	// The object part is cut off before the last slash is sought, so "/Game/Maps/A.B" gives "A".
	const FString PackageName = ObjectPathToPackageName(LongName);
	int32 Slash;
	return PackageName.FindLastChar('/', Slash) ? PackageName.RightChop(Slash + 1) : PackageName;
}

void FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	// Dropping any earlier registration of the root first keeps one entry per root, so the newest
	// folder wins.
	UnRegisterMountPoint(RootPath, ContentPath);
	RegisteredMountPoints().Add({WithTrailingSlash(RootPath), WithTrailingSlash(ContentPath), false});
}

void FPackageName::UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	const FString Root = WithTrailingSlash(RootPath);
	// Entries match by root alone, whatever their folder, which RegisterMountPoint relies on to
	// replace one. The standard roots are not in this list and stay mounted.
	RegisteredMountPoints().RemoveAll([&Root](const FMountPoint& Point) { return Point.RootPath.Equals(Root, ESearchCase::IgnoreCase); });
}

bool FPackageName::MountPointExists(const FString& RootPath)
{
	const TArray<FMountPoint> MountPoints = AllMountPoints();
	return FindMountPoint(MountPoints, WithTrailingSlash(RootPath)) != nullptr;
}

void FPackageName::QueryRootContentPaths(TArray<FString>& OutRootContentPaths, bool bIncludeReadOnlyRoots)
{
	OutRootContentPaths.Reset();
	for (const FMountPoint& MountPoint : AllMountPoints())
	{
		if (bIncludeReadOnlyRoots || !MountPoint.bReadOnly)
		{
			OutRootContentPaths.Add(MountPoint.RootPath);
		}
	}
}

FString FPackageName::GetContentPathForRoot(const FString& RootPath)
{
	const TArray<FMountPoint> MountPoints = AllMountPoints();
	const FMountPoint* MountPoint = FindMountPoint(MountPoints, WithTrailingSlash(RootPath));
	return MountPoint ? MountPoint->ContentPath : FString();
}

bool FPackageName::IsReadOnlyRoot(const FString& RootPath)
{
	const TArray<FMountPoint> MountPoints = AllMountPoints();
	const FMountPoint* MountPoint = FindMountPoint(MountPoints, WithTrailingSlash(RootPath));
	// A root outside the mount table still counts as read-only if it is fileless, in line with
	// IsValidLongPackageName.
	return MountPoint ? MountPoint->bReadOnly : IsFilelessRoot(RootPath);
}

bool FTopLevelAssetPath::TrySetPath(const FString& Path)
{
	// Clearing first means a failed parse leaves an empty path, not the previous one.
	Reset();
	int32 Dot;
	if (!Path.StartsWith(TEXT("/")) || !Path.FindChar('.', Dot) || Dot + 1 >= Path.Len())
	{
		return false;
	}
	const FString Asset = Path.RightChop(Dot + 1);
	// Dot was the first dot, so another separator in the rest means an object inside the asset:
	// "/Game/A.A:Jump" leaves "A:Jump" and is refused.
	if (Asset.Contains(TEXT(".")) || Asset.Contains(TEXT(":")))
	{
		return false;
	}
	PackageName = FName(*Path.Left(Dot));
	AssetName = FName(*Asset);
	return true;
}

FString FTopLevelAssetPath::ToString() const
{
	// Without the null test, two empty names would print as "None.None".
	return IsNull() ? FString() : PackageName.ToString() + TEXT(".") + AssetName.ToString();
}
