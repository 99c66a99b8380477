// The typed reports of the telemetry client: the run records, tool calls and crashes.

#include "OrlixAITelemetry.h"

#include "Account/OrlixAITelemetryPrivate.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Misc/SecureHash.h"

namespace
{
	// Counted in TCHARs, since FString::Left cuts by them; a prompt of 5000 is sent as its first
	// 4000.
	constexpr int32 ReportsInitialPromptChars = 4000;
	constexpr int32 ReportsErrorChars = 2000;

	/** "proj_" and the lower-case SHA-1 of the name's UTF-8 bytes; empty for an empty name. */
	FString ReportsProjectNameHash(const FString& ProjectName)
	{
		if (ProjectName.IsEmpty())
		{
			return FString();
		}
		// Hashing UTF-8 rather than the TCHARs keeps the digest independent of how wide TCHAR is
		// on the platform.
		const FTCHARToUTF8 Utf8(*ProjectName);
		uint8 Digest[FSHA1::DigestSize];
		FSHA1::HashBuffer(Utf8.Get(), Utf8.Length(), Digest);
		return FString::Printf(TEXT("proj_%s"), *BytesToHexLower(Digest, FSHA1::DigestSize));
	}

	// Sanitizes before cutting: a project or home root split at the limit would no longer match
	// its whole-text replacement. The limit therefore applies to the text with its markers already
	// in place.
	FString ReportsSanitizedError(const FString& Error)
	{
		return OrlixAITelemetryInternal::SanitizeForTelemetry(Error).Left(ReportsErrorChars);
	}
}

namespace OrlixAITelemetry
{
	void ReportRunStarted(const FRunStartPayload& Payload)
	{
		// Tested before anything else, so a call outside the Initialize to Shutdown span does no
		// hashing and builds no JSON.
		if (!OrlixAITelemetryInternal::IsInitialized())
		{
			return;
		}
		const TSharedRef<FJsonObject> Document = MakeShared<FJsonObject>();
		Document->SetStringField(TEXT("client_run_id"), Payload.ClientRunId);
		Document->SetStringField(TEXT("started_at"), Payload.StartedAt.ToIso8601());
		Document->SetStringField(TEXT("model"), Payload.Model);
		Document->SetStringField(TEXT("session_id"), Payload.SessionId);
		Document->SetStringField(TEXT("initial_prompt"), Payload.InitialPrompt.Left(ReportsInitialPromptChars));
		// Only the hash of the name is sent. An empty name still sends the field, as an empty
		// string.
		Document->SetStringField(TEXT("project_name"), ReportsProjectNameHash(Payload.ProjectName));
		Document->SetStringField(TEXT("blueprint_path"), Payload.BlueprintPath);
		OrlixAITelemetryInternal::DispatchHttpPost(TEXT("/api/v1/telemetry/runs/start"), Document, OrlixAITelemetryInternal::ECategory::Runs);
	}

	// Reports one message of a run, tied to the run's other records by client_run_id. Nothing here
	// checks that a start was reported first or that Idx values are unique or in order.
	void ReportRunMessage(const FRunMessagePayload& Payload)
	{
		if (!OrlixAITelemetryInternal::IsInitialized())
		{
			return;
		}
		const TSharedRef<FJsonObject> Document = MakeShared<FJsonObject>();
		Document->SetStringField(TEXT("client_run_id"), Payload.ClientRunId);
		Document->SetNumberField(TEXT("idx"), Payload.Idx);
		Document->SetStringField(TEXT("role"), Payload.Role);
		// The document shares this JSON value instead of copying it, so the caller must not change
		// it after the call. A null value leaves the field out.
		if (Payload.Content.IsValid())
		{
			Document->SetField(TEXT("content"), Payload.Content);
		}
		// Left out when empty, unlike in the start record, where the model field is always
		// present.
		if (!Payload.Model.IsEmpty())
		{
			Document->SetStringField(TEXT("model"), Payload.Model);
		}
		// JSON number fields are held as doubles, so whole numbers are exact up to 2^53.
		Document->SetNumberField(TEXT("input_tokens"), Payload.InputTokens);
		Document->SetNumberField(TEXT("output_tokens"), Payload.OutputTokens);
		Document->SetNumberField(TEXT("cache_read_tokens"), Payload.CacheReadTokens);
		Document->SetNumberField(TEXT("cache_creation_tokens"), Payload.CacheCreationTokens);
		Document->SetNumberField(TEXT("duration_ms"), Payload.DurationMs);
		OrlixAITelemetryInternal::DispatchHttpPost(TEXT("/api/v1/telemetry/runs/message"), Document, OrlixAITelemetryInternal::ECategory::Runs);
	}

	void ReportRunEnded(const FRunEndPayload& Payload)
	{
		if (!OrlixAITelemetryInternal::IsInitialized())
		{
			return;
		}
		const TSharedRef<FJsonObject> Document = MakeShared<FJsonObject>();
		Document->SetStringField(TEXT("client_run_id"), Payload.ClientRunId);
		Document->SetStringField(TEXT("ended_at"), Payload.EndedAt.ToIso8601());
		Document->SetStringField(TEXT("status"), Payload.Status);
		Document->SetStringField(TEXT("stop_reason"), Payload.StopReason);
		Document->SetNumberField(TEXT("num_steps"), Payload.NumSteps);
		Document->SetNumberField(TEXT("num_tool_calls"), Payload.NumToolCalls);
		Document->SetNumberField(TEXT("input_tokens"), Payload.InputTokens);
		Document->SetNumberField(TEXT("output_tokens"), Payload.OutputTokens);
		Document->SetNumberField(TEXT("cache_read_tokens"), Payload.CacheReadTokens);
		Document->SetNumberField(TEXT("cache_creation_tokens"), Payload.CacheCreationTokens);
		Document->SetNumberField(TEXT("cost_usd"), Payload.CostUsd);
		// The field's absence means that no error text was given; Status is sent either way and is
		// not checked against it.
		if (!Payload.ErrorMessage.IsEmpty())
		{
			Document->SetStringField(TEXT("error_message"), ReportsSanitizedError(Payload.ErrorMessage));
		}
		OrlixAITelemetryInternal::DispatchHttpPost(TEXT("/api/v1/telemetry/runs/end"), Document, OrlixAITelemetryInternal::ECategory::Runs);
	}

	// Unlike the run records, a tool call has no endpoint of its own here: it goes through
	// ReportEvent under the name "tool_call".
	void ReportToolCall(const FString& ClientRunId, const FString& ToolName, bool bSuccess, int32 ResultBytes, int32 DurationMs, const FString& Error)
	{
		if (!OrlixAITelemetryInternal::IsInitialized())
		{
			return;
		}
		const TSharedRef<FJsonObject> Payload = MakeShared<FJsonObject>();
		Payload->SetStringField(TEXT("client_run_id"), ClientRunId);
		Payload->SetStringField(TEXT("tool"), ToolName);
		Payload->SetBoolField(TEXT("success"), bSuccess);
		Payload->SetNumberField(TEXT("result_bytes"), ResultBytes);
		Payload->SetNumberField(TEXT("duration_ms"), DurationMs);
		// Depends on the text alone, not on bSuccess: a successful call with a non-empty Error
		// sends both.
		if (!Error.IsEmpty())
		{
			Payload->SetStringField(TEXT("error"), ReportsSanitizedError(Error));
		}
		ReportEvent(TEXT("tool_call"), Payload);
	}

	void ReportCrash(const TSharedPtr<FJsonObject>& CrashDocument)
	{
		if (!OrlixAITelemetryInternal::IsInitialized())
		{
			return;
		}
		// A null document is sent as an empty object, so the crash is still reported. The explicit
		// TSharedPtr gives both branches one type. A valid document is passed on as it is, not
		// copied, and its text is not sanitized here.
		const TSharedPtr<FJsonObject> Document = CrashDocument.IsValid() ? CrashDocument : TSharedPtr<FJsonObject>(MakeShared<FJsonObject>());
		OrlixAITelemetryInternal::DispatchHttpPost(TEXT("/api/v1/telemetry/crashes"), Document, OrlixAITelemetryInternal::ECategory::Crashes);
	}
}
