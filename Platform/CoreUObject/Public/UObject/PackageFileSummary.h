#pragma once

#include "CoreMinimal.h"

/**
 * The head of a saved package file: its assets with their classes and asset registry tags, and the
 * packages its objects refer to. Read without making any object, for the asset registry's scans.
 */
struct FPackageFileSummary
{
	struct FAsset
	{
		FName AssetName;
		/** Path of the asset's class ("/Script/Engine.Blueprint"). */
		FString ClassPath;
		TArray<TPair<FName, FString>> Tags;
	};

	/** The long package name the file was saved under. */
	FString SavedPackageName;
	TArray<FAsset> Assets;
	/** Packages the saved objects refer to (their classes' packages included), in first-use order. */
	TArray<FName> Imports;
};

/** Reads the summary of a package file; false (with the reason) when the file is missing or does not parse. */
COREUOBJECT_API bool ReadPackageFileSummary(const FString& Filename, FPackageFileSummary& OutSummary, FString& OutError);
