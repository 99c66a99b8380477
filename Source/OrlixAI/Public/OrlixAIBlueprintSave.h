#pragma once

#include "CoreMinimal.h"

class UBlueprint;
class UObject;
class UPackage;

/**
 * Saves the package of a Blueprint that a tool has just edited: only when it is dirty, under a writable mounted
 * content root and not under "/Temp/", and never while ORLIXAI_EVAL_ALLOW ("1" or "true", read once per
 * process) is set. A failed save leaves the Blueprint edited in memory and logs a warning; the caller is not told.
 */
ORLIXAI_API void AutoSaveBlueprint(UBlueprint* Blueprint);

/**
 * The same save for any other asset a tool has just created or changed (animation assets and the like), with its
 * own once-read ORLIXAI_EVAL_ALLOW switch. A null asset is ignored.
 */
ORLIXAI_API void AutoSaveAsset(UObject* Asset);

/**
 * The file a package is saved to: its map file (".umap") when it holds a level, its asset file (".uasset") otherwise;
 * empty for a name that maps to no file.
 */
ORLIXAI_API FString GetPackageSaveFilename(const UPackage* Package);
