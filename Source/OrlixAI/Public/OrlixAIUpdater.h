#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

/** The outcome of one update check; copied by value into every callback. */
struct FOrlixAIUpdateInfo
{
	FString Current;
	FString Latest;
	FString Notes;
	FString Url;
	int64 Size = 0;
	bool bHasUpdate = false;
	bool bHasMatchingAsset = false;
	FString Error;
};

/**
 * The self-updater: reads the release feed, installs the matching archive into the plug-in folder by swapping
 * staged files in one by one (each replaced file kept beside it as ".old"), and tidies up at the next start-up.
 * A live file is copied to its ".old" and then replaced in one rename, so no file of the plug-in, its descriptor
 * above all, is ever missing. A journal in Intermediate/Update lists every file an apply touches, so an apply cut
 * short is rolled back at the next start-up and only the ".old" files an update wrote are ever deleted.
 */
class ORLIXAI_API FOrlixAIUpdater
{
public:
	/** The installed plug-in's base folder as a full path; empty when the plug-in manager does not know "OrlixAI". */
	static FString GetPluginDir();
	/** The running engine's "major.minor". */
	static FString GetCurrentEngineVersion();
	/** The release feed's origin: ORLIX_RELEASE_FEED_URL when it is https:// or http:// on a loopback host, else the built-in one. */
	static FString GetReleaseFeedUrl();

	/** Asks the feed for the latest release; OnDone runs once, on the game thread (at once when the request cannot start). */
	static void CheckAsync(TFunction<void(FOrlixAIUpdateInfo)> OnDone);
	/** Reads a manifest's text into Info (Current kept), as the check does with the feed's 2xx answer. */
	static void ReadManifest(const FString& ManifestText, FOrlixAIUpdateInfo& InOutInfo);
	/** Negative, 0 or positive as version A is older than, equal to or newer than B (first three numbers only). */
	static int32 CompareSemver(const FString& A, const FString& B);

	/**
	 * Downloads, unpacks and applies the archive the last check vetted, refusing a download whose length or SHA-256
	 * differs from the manifest's "size" or "sha256" before anything is written; OnDone gets success and an error text.
	 */
	static void InstallAsync(const FString& Url, TFunction<void(bool, FString)> OnDone);
	/** Asks the editor to restart, with its confirmation. */
	static void RestartEditor();
	/** Start-up clean-up: rolls back an interrupted apply, removes the work files and the ".old" files of a finished one. */
	static void CleanupStaleFiles();
	/**
	 * The module's shut-down, after its requests were cancelled: blocks until a running unpack or apply has finished,
	 * then ends the install state, so that an install cut short does not refuse the next one.
	 */
	static void WaitForPendingWork();

	/** Unpacks the zip at ZipPath into StagedDir as regular files, refusing names that could leave it. */
	static bool UnpackArchive(const FString& ZipPath, const FString& StagedDir, FString& OutError);
	/** Swaps a staged tree into a plug-in folder; on failure every swap made is undone. */
	static bool ApplyStagedTree(const FString& StagedRoot, const FString& PluginDir, FString& OutError);

	/** Test hook: called after each file an apply has placed, with the number placed so far. */
	static TFunction<void(int32)> OnFilePlacedForTesting;
	/**
	 * Test hook: called after each change an apply makes to the plug-in folder (a stale ".old" removed, the journal
	 * written, a live file copied to its ".old", a file placed, the journal completed), with the number made so far.
	 */
	static TFunction<void(int32)> OnApplyStepForTesting;
};
