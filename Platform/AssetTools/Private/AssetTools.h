#pragma once

#include "CoreMinimal.h"
#include "IAssetTools.h"

/** The asset tools behind FAssetToolsModule. */
class FAssetTools final : public IAssetTools
{
public:
	UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext) override;
	UObject* DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) override;
	bool RenameAssets(const TArray<FAssetRenameData>& AssetsAndNames) override;

private:
	/** The package name of a new asset, or empty (with a log line) when it is invalid or taken in memory or on disk. */
	static FString FreePackageName(const FString& AssetName, const FString& PackagePath);
	/**
	 * Moves one asset (checked beforehand) and its file, leaving a redirector when others refer to it. False, with
	 * the asset put back and its old file untouched, when the new file cannot be written.
	 */
	static bool RenameAsset(UObject* Asset, const FString& NewPackageName, const FString& NewName);
};
