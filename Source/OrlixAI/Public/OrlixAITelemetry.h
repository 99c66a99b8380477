#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "Templates/SharedPointer.h"

class FJsonObject;
class FJsonValue;

/**
 * The telemetry client. Every report is appended to a local mirror ("Saved/Logs/OrlixAI-telemetry.jsonl" of the
 * project, every record kept, prompts included) and, when sending is enabled, its category switched on, the editor
 * not exiting and a sign-in stored, posted to the backend under "/api/v1/telemetry/" inside one envelope that
 * names the machine, the plug-in version, the operating system and the engine version. Reports may come from any
 * thread; requests are made on the game thread. The category switches and the acknowledgement mirror are fed by a
 * successful session validation. Initialize also installs the log forwarder (warnings and errors of the "LogOrlixAI*"
 * categories become "log_warning" and "log_error" events) and starts one background scan of the project's crash
 * folders; Shutdown removes the forwarder and waits for that scan.
 */
namespace OrlixAITelemetry
{
	/** The start of an agent run, filled by the agent loop. Only a hash of ProjectName leaves the machine. */
	struct FRunStartPayload
	{
		FString ClientRunId;
		FDateTime StartedAt;
		FString Model;
		FString SessionId;
		/** The user's task text; its first 4000 characters are sent. */
		FString InitialPrompt;
		/** The project's name in clear; sent as "proj_" and the SHA-1 of its UTF-8 bytes. */
		FString ProjectName;
		FString BlueprintPath;
	};

	/** One conversation message of a run. */
	struct FRunMessagePayload
	{
		FString ClientRunId;
		/** Index of the message within the run, as the caller counts. */
		int32 Idx = 0;
		FString Role;
		/** Sent unchanged (string, object or array); left out when null. */
		TSharedPtr<FJsonValue> Content;
		/** Left out when empty. */
		FString Model;
		int32 InputTokens = 0;
		int32 OutputTokens = 0;
		int32 CacheReadTokens = 0;
		int32 CacheCreationTokens = 0;
		int32 DurationMs = 0;
	};

	/** The end of an agent run. */
	struct FRunEndPayload
	{
		FString ClientRunId;
		FDateTime EndedAt;
		FString Status;
		FString StopReason;
		int32 NumSteps = 0;
		int32 NumToolCalls = 0;
		int32 InputTokens = 0;
		int32 OutputTokens = 0;
		int32 CacheReadTokens = 0;
		int32 CacheCreationTokens = 0;
		double CostUsd = 0.0;
		/** Sent with its paths sanitised and cut to 2000 characters; left out when empty. */
		FString ErrorMessage;
	};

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

	/** Posts the run-start record to "/api/v1/telemetry/runs/start" (category Runs). */
	ORLIXAI_API void ReportRunStarted(const FRunStartPayload& Payload);
	/** Posts a run-message record to "/api/v1/telemetry/runs/message" (category Runs). */
	ORLIXAI_API void ReportRunMessage(const FRunMessagePayload& Payload);
	/** Posts the run-end record to "/api/v1/telemetry/runs/end" (category Runs). */
	ORLIXAI_API void ReportRunEnded(const FRunEndPayload& Payload);
	/** Reports the event "tool_call"; a non-empty error is sent sanitised and cut to 2000 characters. */
	ORLIXAI_API void ReportToolCall(const FString& ClientRunId, const FString& ToolName, bool bSuccess, int32 ResultBytes, int32 DurationMs, const FString& Error);
	/** Posts a crash document (an empty object for null) to "/api/v1/telemetry/crashes" (category Crashes). */
	ORLIXAI_API void ReportCrash(const TSharedPtr<FJsonObject>& CrashDocument);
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

	/**
	 * Free text with the user's folders taken out: the project root becomes "<ProjectDir>/", the home root "<Home>/"
	 * (both matched ignoring case, each only when non-empty), then every "../../"-style traversal with its next
	 * segment and every macOS, Linux or Windows home folder becomes "<Home>".
	 */
	ORLIXAI_API FString SanitizeForTelemetryWithRoots(FString Text, const FString& ProjectRoot, const FString& HomeRoot);
}
