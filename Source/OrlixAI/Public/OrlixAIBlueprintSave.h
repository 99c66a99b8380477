#pragma once

#include "CoreMinimal.h"
#include "HttpResultCallback.h"

class UBlueprint;
class UObject;
class UPackage;

/**
 * Saves the package of a Blueprint that a tool has just edited: only when it is dirty, under a writable mounted
 * content root and not under "/Temp/", and never while ORLIXAI_EVAL_ALLOW ("1" or "true", read once per
 * process) is set. The types its variables and pins use that were made in this session and never saved (a new
 * enumeration, structure or Blueprint class) are saved first, or loading the Blueprint would drop what uses them.
 * Returns true when everything that was to be written is on disk. A failed save leaves the Blueprint edited in
 * memory with its package dirty, logs a warning and returns false with OutError naming the file and the reason.
 */
ORLIXAI_API bool AutoSaveBlueprint(UBlueprint* Blueprint, FString& OutError);

/**
 * The same save for any other asset a tool has just created or changed (animation assets and the like), with its
 * own once-read ORLIXAI_EVAL_ALLOW switch. A null asset is ignored.
 */
ORLIXAI_API bool AutoSaveAsset(UObject* Asset, FString& OutError);

/**
 * The SAVE_FAILED message of a tool whose change was made in the editor but whose save failed (SaveError from
 * AutoSaveBlueprint or AutoSaveAsset): the change stays in memory, unsaved, and the message says so, so that the
 * caller neither repeats it nor takes it as kept.
 */
ORLIXAI_API FString UnsavedChangeMessage(const FString& SaveError);
/** The suggestions that go with UnsavedChangeMessage. */
ORLIXAI_API TArray<FString> UnsavedChangeSuggestions();
/** Answers SAVE_FAILED with UnsavedChangeMessage and its suggestions. */
ORLIXAI_API void SendUnsavedChangeError(const FHttpResultCallback& OnComplete, const FString& SaveError);

/**
 * Writes the package of an asset to its file (GetPackageSaveFilename), dirty or not. False, with OutError naming the
 * package, the file and the reason the save gave, when it was not written.
 */
ORLIXAI_API bool SaveAssetPackage(UObject* Asset, FString& OutError);

/**
 * The file a package is saved to: its map file (".umap") when it holds a level, its asset file (".uasset") otherwise;
 * empty for a name that maps to no file.
 */
ORLIXAI_API FString GetPackageSaveFilename(const UPackage* Package);
