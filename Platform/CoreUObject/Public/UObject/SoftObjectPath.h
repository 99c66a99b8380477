/*
 * Names an object by path, so a reference can be kept, compared and hashed while the object is not
 * in memory. The value is a top-level asset path plus a sub-path string; ResolveObject and TryLoad
 * turn the two into an object on request. No result is stored here, so each lookup starts from the
 * path again.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/TopLevelAssetPath.h"

class UObject;
class UScriptStruct;

/** The path of an object that may not be loaded: "/Game/Pkg.Asset" and an optional ":Sub.Path". */
struct FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	/* Takes the two parts already split, so nothing is parsed here. */
	FSoftObjectPath(const FTopLevelAssetPath& InAssetPath, const FString& InSubPathString = FString()) : AssetPath(InAssetPath), SubPathString(InSubPathString) {}
	COREUOBJECT_API FSoftObjectPath(const UObject* Object);

	COREUOBJECT_API static UScriptStruct* StaticStruct();

	COREUOBJECT_API void SetPath(const FString& Path);
	COREUOBJECT_API FString ToString() const;
	/* Leaves the sub-path out: "/Game/Pkg.Asset:Sub.Path" gives "/Game/Pkg.Asset". */
	FString GetAssetPathString() const { return AssetPath.ToString(); }
	const FTopLevelAssetPath& GetAssetPath() const { return AssetPath; }
	const FString& GetSubPathString() const { return SubPathString; }
	FString GetLongPackageName() const { return AssetPath.GetPackageName().ToString(); }
	FName GetLongPackageFName() const { return AssetPath.GetPackageName(); }
	FString GetAssetName() const { return AssetPath.GetAssetName().ToString(); }
	FName GetAssetFName() const { return AssetPath.GetAssetName(); }
	/* Tests the package name only: true means a path is set, not that its object exists. */
	bool IsValid() const { return AssetPath.IsValid(); }
	bool IsNull() const { return AssetPath.IsNull(); }
	bool IsAsset() const { return IsValid() && SubPathString.IsEmpty(); }
	void Reset() { AssetPath.Reset(); SubPathString.Reset(); }

	/** The object when it is in memory. */
	COREUOBJECT_API UObject* ResolveObject() const;
	/** The object, loading its package when needed. */
	COREUOBJECT_API UObject* TryLoad() const;

	COREUOBJECT_API bool ExportTextItem(FString& ValueStr, const FSoftObjectPath* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	COREUOBJECT_API bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	bool operator==(const FSoftObjectPath& Other) const { return AssetPath == Other.AssetPath && SubPathString == Other.SubPathString; }
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	/* Hashes the same two fields operator== compares; keep both in step, or equal paths could land
	   in different hash buckets. */
	friend uint32 GetTypeHash(const FSoftObjectPath& Path) { return HashCombine(GetTypeHash(Path.AssetPath), GetTypeHash(Path.SubPathString)); }

private:
	FTopLevelAssetPath AssetPath;
	FString SubPathString;
};

using FSoftClassPath = FSoftObjectPath;
