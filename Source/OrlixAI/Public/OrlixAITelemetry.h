#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

class FJsonObject;

/**
 * The telemetry client. Every report is appended to a local mirror ("Saved/Logs/OrlixAI-telemetry.jsonl" of the
 * project, every record kept, prompts included) and, when sending is enabled, its category switched on, the editor
 * not exiting and a sign-in stored, posted to the backend under "/api/v1/telemetry/" inside one envelope that
 * names the machine, the plug-in version, the operating system and the engine version. Reports may come from any
 * thread; requests are made on the game thread. The category switches and the acknowledgement mirror are fed by a
 * successful session validation.
 */
namespace OrlixAITelemetry
{
	/** Start of the client (once until Shutdown): reads ORLIX_TELEMETRY_DISABLE, caches the ids, reports "plugin_loaded". */
	ORLIXAI_API void Initialize();
	/** Reports "plugin_unloaded" and returns the client to uninitialised. */
	ORLIXAI_API void Shutdown();
	/** Initialised and sending allowed. */
	ORLIXAI_API bool IsEnabled();

	/** Stores the runs, tool-calls, errors and crashes switches, in this order. */
	ORLIXAI_API void UpdatePrefs(bool bRuns, bool bToolCalls, bool bErrors, bool bCrashes);
	/** Records that the backend has said whether the user acknowledged the notice. */
	ORLIXAI_API void UpdateConsent(bool bInConsented);
	ORLIXAI_API bool IsConsentKnown();
	ORLIXAI_API bool HasConsented();

	/** Full path of the mirror file. */
	ORLIXAI_API FString GetLocalLogPath();
	/** Posts an event document {"type", "created_at", "payload"} to "/api/v1/telemetry/events"; dropped while uninitialised. */
	ORLIXAI_API void ReportEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Payload);
}

namespace OrlixAITelemetryInternal
{
	/** Which switch gates a post; Always has none. */
	enum class ECategory : uint8
	{
		Always = 0,
		Runs = 1,
		ToolCalls = 2,
		Errors = 3,
		Crashes = 4,
	};

	ORLIXAI_API ECategory CategoryForEventType(const FString& EventType);
	/** The one path of every post: mirror record, send conditions, then the request on the game thread. */
	ORLIXAI_API void DispatchHttpPost(const FString& Endpoint, const TSharedPtr<FJsonObject>& Document, ECategory Category);
}
