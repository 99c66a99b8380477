#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/TopLevelAssetPath.h"

/** Which assets a registry query returns: every non-empty list must match (any of its entries). */
struct FARFilter
{
	TArray<FName> PackageNames;
	TArray<FName> PackagePaths;
	TArray<FSoftObjectPath> SoftObjectPaths;
	TArray<FTopLevelAssetPath> ClassPaths;
	TSet<FTopLevelAssetPath> RecursiveClassPathsExclusionSet;
	/** Also paths below the given ones. */
	bool bRecursivePaths = false;
	/** Also classes derived from the given ones. */
	bool bRecursiveClasses = false;
	/** Only what the files on disk hold, not objects in memory. */
	bool bIncludeOnlyOnDiskAssets = false;

	bool IsEmpty() const { return PackageNames.IsEmpty() && PackagePaths.IsEmpty() && SoftObjectPaths.IsEmpty() && ClassPaths.IsEmpty(); }
	void Clear() { *this = FARFilter(); }
};
