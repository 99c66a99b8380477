#pragma once

#include "CoreMinimal.h"

/** The path of an object directly inside a package: package name and asset name ("/Script/Engine", "Actor"). */
struct FTopLevelAssetPath
{
	FTopLevelAssetPath() = default;
	FTopLevelAssetPath(FName InPackageName, FName InAssetName) : PackageName(InPackageName), AssetName(InAssetName) {}
	/** Parses "/Package/Path.AssetName"; anything else leaves the path empty. */
	explicit FTopLevelAssetPath(const FString& Path) { TrySetPath(Path); }
	explicit FTopLevelAssetPath(const TCHAR* Path) { TrySetPath(FString(Path)); }

	COREUOBJECT_API bool TrySetPath(const FString& Path);
	FName GetPackageName() const { return PackageName; }
	FName GetAssetName() const { return AssetName; }
	bool IsValid() const { return !PackageName.IsNone(); }
	bool IsNull() const { return PackageName.IsNone(); }
	void Reset() { PackageName = NAME_None; AssetName = NAME_None; }
	/** "/Package/Path.AssetName", or "" when null. */
	COREUOBJECT_API FString ToString() const;

	bool operator==(const FTopLevelAssetPath& Other) const { return PackageName == Other.PackageName && AssetName == Other.AssetName; }
	bool operator!=(const FTopLevelAssetPath& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FTopLevelAssetPath& Path) { return HashCombine(GetTypeHash(Path.PackageName), GetTypeHash(Path.AssetName)); }

private:
	FName PackageName;
	FName AssetName;
};

FORCEINLINE FString LexToString(const FTopLevelAssetPath& Path) { return Path.ToString(); }
