#pragma once

#include "CoreMinimal.h"

/** What the telemetry client's files share beyond the public header. */
namespace OrlixAITelemetryInternal
{
	/** Initialize has run and Shutdown has not; reports do nothing otherwise. */
	bool IsInitialized();

	/** SanitizeForTelemetryWithRoots with this process's project and home roots (taken once, on first use). */
	FString SanitizeForTelemetry(FString Text);

	/** Full path of ".orlix_telemetry_crashes_seen" in the project's "Saved/Logs". */
	FString CrashSeenMarkerPath();

	/**
	 * Reports every crash folder under the project's "Saved/Crashes" modified after the marker's time, then moves
	 * the marker to the newest reported folder. Runs on a background worker, once per Initialize.
	 */
	void ScanCrashFolders();
}
