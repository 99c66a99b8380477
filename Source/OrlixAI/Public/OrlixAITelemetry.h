#pragma once

#include "CoreMinimal.h"

/**
 * The telemetry client's account state: the four category switches and the mirror of the user's acknowledgement of
 * the telemetry notice, both fed by a successful session validation. Game thread.
 */
namespace OrlixAITelemetry
{
	/** Stores the runs, tool-calls, errors and crashes switches, in this order. */
	ORLIXAI_API void UpdatePrefs(bool bRuns, bool bToolCalls, bool bErrors, bool bCrashes);
	/** Records that the backend has said whether the user acknowledged the notice. */
	ORLIXAI_API void UpdateConsent(bool bInConsented);
	ORLIXAI_API bool IsConsentKnown();
	ORLIXAI_API bool HasConsented();
}
