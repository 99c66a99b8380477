#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "UObject/Object.h"

enum EPackageFlags : uint32
{
	PKG_None = 0x00000000,
	PKG_NewlyCreated = 0x00000001,
	PKG_CompiledIn = 0x00000010,
	PKG_EditorOnly = 0x00000040,
	PKG_ContainsNoAsset = 0x00000400,
	PKG_ContainsMapData = 0x00004000,
	PKG_IsSaving = 0x00008000,
	PKG_ContainsMap = 0x00020000,
	PKG_PlayInEditor = 0x00100000,
	PKG_ContainsScript = 0x00200000,
};

class ITargetPlatform;

struct FSavePackageArgs;

/**
 * A package: the outermost object of a group of objects saved together in one file. Its name is the
 * long package name ("/Game/Folder/Asset"); see FPackageName for the file it maps to.
 */
class UPackage : public UObject
{
	DECLARE_CLASS_INTRINSIC(UPackage, UObject, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	UPackage() = default;

	COREUOBJECT_API void SetDirtyFlag(bool bInIsDirty);
	bool IsDirty() const { return bDirty; }
	void MarkAsFullyLoaded() { bHasBeenFullyLoaded = true; }
	bool IsFullyLoaded() const { return bHasBeenFullyLoaded; }

	uint32 GetPackageFlags() const { return PackageFlags; }
	void SetPackageFlags(uint32 NewFlags) { PackageFlags |= NewFlags; }
	void ClearPackageFlags(uint32 NewFlags) { PackageFlags &= ~NewFlags; }
	bool HasAnyPackageFlags(uint32 FlagsToCheck) const { return (PackageFlags & FlagsToCheck) != 0; }
	bool HasAllPackageFlags(uint32 FlagsToCheck) const { return (PackageFlags & FlagsToCheck) == FlagsToCheck; }

	/** The objects directly inside this package that are assets. */
	ORLIX_STANDIN_API TArray<UObject*> GetAssets() const;
	/** The file this package was loaded from or last saved to (empty for a new package). */
	const FString& GetLoadedFilename() const { return LoadedFilename; }
	void SetLoadedFilename(const FString& InFilename) { LoadedFilename = InFilename; }

	/**
	 * Writes the package as one readable text file (temporary file, then rename): InAsset and what it references, and
	 * the objects with any of SaveArgs.TopLevelFlags and what they reference. Returns false, with the reason sent to
	 * SaveArgs.Error, when InAsset is outside the package or (saving by flags) has none of them, when the file cannot
	 * be written, or when the package holds nothing to save.
	 */
	COREUOBJECT_API static bool SavePackage(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename, const FSavePackageArgs& SaveArgs);

	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnPackageSaved, const FString& /*Filename*/, UPackage*);
	/** Broadcast after a package was written to its file. */
	COREUOBJECT_API static FOnPackageSaved PackageSavedEvent;
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnPackageDirtyStateChanged, UPackage*);
	COREUOBJECT_API static FOnPackageDirtyStateChanged PackageDirtyStateChangedEvent;

private:
	uint32 PackageFlags = PKG_None;
	bool bDirty = false;
	bool bHasBeenFullyLoaded = false;
	FString LoadedFilename;
};
