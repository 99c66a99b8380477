#pragma once

#include "CoreMinimal.h"
#include "Containers/StringView.h"

/**
 * Long package names and the files they map to. Mount points map a root ("/Game/") to a folder;
 * "/Game/" is the project's Content folder, "/Engine/" the engine's (read-only here), "/Temp/" the
 * project's saved folder; "/Script/" and "/Memory/" hold objects that have no file.
 *
 * A name maps to a file only when it is valid: it starts with a mounted root, has no "//", no "." and
 * none of the characters the engine forbids, so "..", absolute paths and unknown roots are refused.
 */
class FPackageName
{
public:
	enum class EErrorCode : uint8
	{
		PackageNameUnknown,
		PackageNameEmptyPath,
		PackageNamePathNotMounted,
		PackageNameIllegalCharacter,
		PackageNameContainsDoubleSlash,
		PackageNameEndsWithSlash,
		PackageNameStartsWithoutSlash,
		PackageNameReadOnlyRoot,
	};

	/** Valid long package name under a mounted root; read-only roots ("/Engine/", "/Script/") count only when asked. */
	COREUOBJECT_API static bool IsValidLongPackageName(FStringView InLongPackageName, bool bIncludeReadOnlyRoots = false, EErrorCode* OutReason = nullptr);
	/** "/Package/Name.Object" with a valid package name and an object name; OutReason says what is wrong when not. */
	COREUOBJECT_API static bool IsValidObjectPath(FStringView InObjectPath, FText* OutReason = nullptr);
	static bool IsScriptPackage(const FString& InPackageName) { return InPackageName.StartsWith(TEXT("/Script/")); }
	static bool IsMemoryPackage(const FString& InPackageName) { return InPackageName.StartsWith(TEXT("/Memory/")); }
	/** True for names under a root that holds no files. */
	static bool IsFilelessRoot(const FString& InPackageName) { return IsScriptPackage(InPackageName) || IsMemoryPackage(InPackageName); }

	/** The file of a package (with the extension), or false when the name is not valid or maps to no folder. */
	COREUOBJECT_API static bool TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename, const FString& InExtension = FString());
	/** As TryConvertLongPackageNameToFilename; logs an error and returns "" for a name that cannot map to a file. */
	COREUOBJECT_API static FString LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension = FString());
	/** The package of a file under a mount point's folder. */
	COREUOBJECT_API static bool TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName, FString* OutFailureReason = nullptr);
	COREUOBJECT_API static FString FilenameToLongPackageName(const FString& InFilename);
	/** True when the package has a file, ".uasset" or (for a level) ".umap"; OutFilename receives it. */
	// InAllowTextFormats: the stand-in has no text packages, so both answers are the same here.
	COREUOBJECT_API static bool DoesPackageExist(const FString& LongPackageName, FString* OutFilename = nullptr, bool InAllowTextFormats = true);

	COREUOBJECT_API static const FString& GetAssetPackageExtension();
	COREUOBJECT_API static const FString& GetMapPackageExtension();

	/** "/Game/Folder/Asset.Asset:Sub" gives "/Game/Folder/Asset". */
	COREUOBJECT_API static FString ObjectPathToPackageName(const FString& InObjectPath);
	/** "/Game/Folder/Asset.Asset" gives "Asset"; the text after the last "." or ":". */
	COREUOBJECT_API static FString ObjectPathToObjectName(const FString& InObjectPath);
	/**
	 * Splits an object reference as the engine writes and reads it: "ClassPath'ObjectPath'", where the class is a
	 * path ("/Script/CoreUObject.Class") or a short name ("Class") and the object path may itself be in double
	 * quotes ("Class'\"/Script/Engine.Actor\"'"). False for text that is not of that form (a bare path).
	 */
	COREUOBJECT_API static bool ParseExportTextPath(const FString& InExportTextPath, FString* OutClassName, FString* OutObjectPath);
	/**
	 * "/Script/Engine.Blueprint'/Game/BP.BP'" gives "/Game/BP.BP", in every quoting ParseExportTextPath reads, and a
	 * whole reference in double quotes is read inside them; other text is returned as it is.
	 */
	COREUOBJECT_API static FString ExportTextPathToObjectPath(const FString& InExportTextPath);
	/** "/Game/Folder/Asset" gives "/Game/Folder". */
	COREUOBJECT_API static FString GetLongPackagePath(const FString& InLongPackageName);
	/** "/Game/Folder/Asset" gives "Asset". */
	COREUOBJECT_API static FString GetShortName(const FString& LongName);
	static FName GetShortFName(const FString& LongName) { return FName(*GetShortName(LongName)); }

	COREUOBJECT_API static void RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	COREUOBJECT_API static void UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	COREUOBJECT_API static bool MountPointExists(const FString& RootPath);
	/** The roots ("/Game/", ...) whose content lives in folders; read-only ones only when asked. */
	COREUOBJECT_API static void QueryRootContentPaths(TArray<FString>& OutRootContentPaths, bool bIncludeReadOnlyRoots = false);
	/** The folder of a root ("/Game/" gives the project's Content folder), or "" for an unknown root. */
	ORLIX_STANDIN_API static FString GetContentPathForRoot(const FString& RootPath);
	static bool IsReadOnlyRoot(const FString& RootPath);
};
