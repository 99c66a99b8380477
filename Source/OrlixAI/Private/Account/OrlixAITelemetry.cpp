/*
 * Records telemetry documents in a local mirror file and posts them to the account backend when
 * the switches and a stored session allow it. ReportEvent wraps a payload and hands it to
 * DispatchHttpPost, which appends to the mirror on the calling thread, checks the gates and passes
 * the posting on to the game thread. Initialize has to run first: events reported before it are
 * dropped, and it caches the machine id and version that the records carry. Shutdown lets the last
 * event and the crash scan go through before it switches reporting off.
 */
#include "OrlixAITelemetry.h"

#include "Account/OrlixAIAccountHttp.h"
#include "Account/OrlixAILogForwarder.h"
#include "Account/OrlixAITelemetryPrivate.h"
#include "Async/Async.h"
#include "OrlixAIAuth.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/DateTime.h"
#include "Misc/EngineVersion.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace OrlixAITelemetry
{
	namespace
	{
		// Read by reports on any thread (the agent's worker, the log forwarder, the crash scan).
		std::atomic<bool> bInitialized{false};
		// The master switch for sending only; the mirror is written without regard to it.
		bool bEnabled = false;
		bool bSendRuns = true;
		bool bSendToolCalls = true;
		bool bSendErrors = true;
		bool bSendCrashes = true;
		// Separates "not answered yet" from "refused", since bConsented is false in both cases.
		bool bConsentKnown = false;
		bool bConsented = false;
		// Cached because OrlixAIAuth::GetMachineId resolves its file anew on each call, too costly
		// for each report.
		FString CachedMachineId;
		FString CachedPluginVersion;
		// Keeps appends from different threads from interleaving, and covers the folder creation
		// and second attempt as well.
		FCriticalSection MirrorLock;
		/** The installed log forwarder; null while none is. */
		FOrlixAILogForwarder* LogForwarder = nullptr;
		/** The crash scan queued by Initialize; Shutdown waits for it. */
		TFuture<void> CrashScan;

		// The default writer policy indents, so one record spans several lines in the mirror.
		FString TelemetryPrettyJson(const TSharedRef<FJsonObject>& Object)
		{
			FString Text;
			FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
			return Text;
		}

		void TelemetryAppendMirror(const FString& Endpoint, const TSharedPtr<FJsonObject>& Document)
		{
			const TSharedRef<FJsonObject> Record = MakeShared<FJsonObject>();
			Record->SetStringField(TEXT("ts"), FDateTime::UtcNow().ToIso8601());
			Record->SetStringField(TEXT("endpoint"), Endpoint);
			Record->SetStringField(TEXT("machine_id"), CachedMachineId);
			if (Document.IsValid())
			{
				Record->SetObjectField(TEXT("body"), Document);
			}
			// Converted before the lock is taken, to hold it briefly; Length() below counts UTF-8
			// bytes, not characters.
			const FTCHARToUTF8 Utf8(*(TelemetryPrettyJson(Record) + TEXT("\n")));
			const FString Path = GetLocalLogPath();
			FScopeLock Lock(&MirrorLock);
			// The folder is made only when the append finds it missing: every report pays for one append, not a walk
			// of the folders. A mirror that cannot be written is no reason to drop the report.
			const uint8* Bytes = reinterpret_cast<const uint8*>(Utf8.Get());
			// A second attempt is made only if the folder was missing and could be created; with
			// the folder present, the failure has another cause and the record is skipped.
			if (!OrlixAIFileUtils::AppendToPrivateFile(Bytes, Utf8.Length(), Path) && !IFileManager::Get().DirectoryExists(*FPaths::GetPath(Path))
				&& OrlixAIFileUtils::MakePrivateDirectoryTree(FPaths::GetPath(Path)))
			{
				OrlixAIFileUtils::AppendToPrivateFile(Bytes, Utf8.Length(), Path);
			}
		}

		bool TelemetryCategoryIsOn(OrlixAITelemetryInternal::ECategory Category)
		{
			using OrlixAITelemetryInternal::ECategory;
			switch (Category)
			{
			case ECategory::Runs:
				return bSendRuns;
			case ECategory::ToolCalls:
				return bSendToolCalls;
			case ECategory::Errors:
				return bSendErrors;
			case ECategory::Crashes:
				return bSendCrashes;
			// Always lands here: no preference turns it off, though bEnabled still does.
			default:
				return true;
			}
		}

		/** Game thread: wraps the document in the envelope and posts it; the reply is only logged. */
		void TelemetrySend(const FString& Endpoint, const TSharedPtr<FJsonObject>& Document, const FOrlixAIAuthSession& Session)
		{
			const TSharedRef<FJsonObject> Envelope = MakeShared<FJsonObject>();
			Envelope->SetStringField(TEXT("machine_id"), CachedMachineId);
			Envelope->SetStringField(TEXT("plugin_version"), CachedPluginVersion);
			Envelope->SetStringField(TEXT("os"), TEXT("mac"));
			Envelope->SetStringField(TEXT("ue_version"), FEngineVersion::Current().ToString(EVersionComponent::Branch));
			if (Document.IsValid())
			{
				Envelope->SetObjectField(TEXT("data"), Document);
			}
			const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
			Request->SetVerb(TEXT("POST"));
			Request->SetURL(OrlixAIAuth::JoinUrl(OrlixAIAuth::GetBackendUrl(), Endpoint));
			Request->SetHeader(TEXT("Authorization"), FString::Printf(TEXT("Bearer %s"), *Session.Token));
			Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
			Request->SetHeader(TEXT("Accept"), TEXT("application/json"));
			Request->SetTimeout(10.0f);
			Request->SetContentAsString(TelemetryPrettyJson(Envelope));
			OrlixAIAuth::ApplyVercelBypass(Request);
			OrlixAIAccountHttp::ProcessRequest(Request, OrlixAIAccountHttp::FLiveness::Capture(), [Endpoint](FHttpResponsePtr Response, bool bConnected) {
				if (!bConnected || !Response.IsValid())
				{
					UE_LOG(LogOrlixAITelemetry, Verbose, TEXT("Telemetry %s: network error"), *Endpoint);
					return;
				}
				const int32 Status = Response->GetResponseCode();
				// A 404 passes silently like a success, while a 500, say, is logged. Verbose keeps
				// the line out of the log forwarder, which takes only warnings and errors, so a
				// failed post does not cause another report.
				if (!EHttpResponseCodes::IsOk(Status) && Status != EHttpResponseCodes::NotFound)
				{
					UE_LOG(LogOrlixAITelemetry, Verbose, TEXT("Telemetry %s: HTTP %d"), *Endpoint, Status);
				}
			});
		}
	}

	void Initialize()
	{
		if (bInitialized)
		{
			return;
		}
		// Set before the ReportEvent below, which would otherwise drop "plugin_loaded".
		bInitialized = true;
		const FString Disable = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_TELEMETRY_DISABLE"));
		// "1", "true" or "TRUE" switches sending off; unset, "0" or "yes" leaves it on.
		bEnabled = !(Disable.Equals(TEXT("1")) || Disable.Equals(TEXT("true"), ESearchCase::IgnoreCase));
		CachedMachineId = OrlixAIAuth::GetMachineId();
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI"));
		CachedPluginVersion = Plugin.IsValid() ? Plugin->GetDescriptor().VersionName : FString();
		if (GLog && !LogForwarder)
		{
			// Installed after the machine id is cached, because a forwarded line goes straight
			// into a mirror record that carries it.
			LogForwarder = new FOrlixAILogForwarder();
			GLog->AddOutputDevice(LogForwarder);
		}
		CrashScan = Async(EAsyncExecution::TaskGraph, []() { OrlixAITelemetryInternal::ScanCrashFolders(); });
		const TSharedRef<FJsonObject> Payload = MakeShared<FJsonObject>();
		Payload->SetStringField(TEXT("hostname"), FPlatformProcess::ComputerName());
		ReportEvent(TEXT("plugin_loaded"), Payload);
		UE_LOG(LogOrlixAITelemetry, Log, TEXT("Telemetry initialized (enabled=%d, machine=%s)"), bEnabled ? 1 : 0, *CachedMachineId);
	}

	void Shutdown()
	{
		if (!bInitialized)
		{
			return;
		}
		// Reported while bInitialized is still true. If the engine is already exiting,
		// DispatchHttpPost writes it to the mirror but does not post it.
		ReportEvent(TEXT("plugin_unloaded"), MakeShared<FJsonObject>());
		if (GLog && LogForwarder)
		{
			// Removed from the log before deletion, or the log would keep a dangling pointer.
			GLog->RemoveOutputDevice(LogForwarder);
			delete LogForwarder;
			LogForwarder = nullptr;
		}
		if (CrashScan.IsValid())
		{
			// The scan reports from a worker thread, so it has to end before the flags below are
			// cleared.
			CrashScan.Wait();
			CrashScan = TFuture<void>();
		}
		bInitialized = false;
		bEnabled = false;
	}

	bool IsEnabled()
	{
		// True does not promise that a report is sent: its category and the stored session are
		// checked per report.
		return bInitialized && bEnabled;
	}

	void UpdatePrefs(bool bRuns, bool bToolCalls, bool bErrors, bool bCrashes)
	{
		bSendRuns = bRuns;
		bSendToolCalls = bToolCalls;
		bSendErrors = bErrors;
		bSendCrashes = bCrashes;
		UE_LOG(LogOrlixAITelemetry, Verbose, TEXT("Telemetry prefs updated: runs=%d tool_calls=%d errors=%d crashes=%d"), bRuns ? 1 : 0, bToolCalls ? 1 : 0,
			bErrors ? 1 : 0, bCrashes ? 1 : 0);
	}

	void UpdateConsent(bool bInConsented)
	{
		bConsentKnown = true;
		bConsented = bInConsented;
		UE_LOG(LogOrlixAITelemetry, Verbose, TEXT("Telemetry consent updated: known=1 consented=%d"), bInConsented ? 1 : 0);
	}

	bool IsConsentKnown()
	{
		return bConsentKnown;
	}

	bool HasConsented()
	{
		return bConsented;
	}

	FString GetLocalLogPath()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("Logs") / TEXT("OrlixAI-telemetry.jsonl"));
	}

	// Callable from any thread once initialized; a null Payload just leaves the "payload" field
	// out.
	void ReportEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Payload)
	{
		if (!bInitialized)
		{
			return;
		}
		const TSharedRef<FJsonObject> Document = MakeShared<FJsonObject>();
		Document->SetStringField(TEXT("type"), EventType);
		Document->SetStringField(TEXT("created_at"), FDateTime::UtcNow().ToIso8601());
		if (Payload.IsValid())
		{
			Document->SetObjectField(TEXT("payload"), Payload);
		}
		OrlixAITelemetryInternal::DispatchHttpPost(TEXT("/api/v1/telemetry/events"), Document, OrlixAITelemetryInternal::CategoryForEventType(EventType));
	}
}

namespace OrlixAITelemetryInternal
{
	bool IsInitialized()
	{
		return OrlixAITelemetry::bInitialized;
	}

	// Compares whole names, ignoring case: "Compile_Error" gives Errors, while "plugin_loaded"
	// matches nothing and gives Always. Runs and Crashes are never returned here.
	ECategory CategoryForEventType(const FString& EventType)
	{
		if (EventType.Equals(TEXT("tool_call"), ESearchCase::IgnoreCase))
		{
			return ECategory::ToolCalls;
		}
		for (const TCHAR* ErrorType : {TEXT("log_warning"), TEXT("log_error"), TEXT("api_error"), TEXT("t3d_inject_error"), TEXT("compile_error")})
		{
			if (EventType.Equals(ErrorType, ESearchCase::IgnoreCase))
			{
				return ECategory::Errors;
			}
		}
		return ECategory::Always;
	}

	void DispatchHttpPost(const FString& Endpoint, const TSharedPtr<FJsonObject>& Document, ECategory Category)
	{
		using namespace OrlixAITelemetry;
		// Comes before the gates, so the mirror also holds documents that are not sent, for
		// instance when signed out.
		TelemetryAppendMirror(Endpoint, Document);
		FOrlixAIAuthSession Session;
		// LoadSession stands last because it reads a file; the cheaper checks spare that work when
		// sending is off.
		if (!bEnabled || !TelemetryCategoryIsOn(Category) || IsEngineExitRequested() || !OrlixAIAuth::LoadSession(Session))
		{
			return;
		}
		// The session and endpoint are copied into the task, but Document is shared, so callers
		// must not change it after dispatch.
		OrlixAIAuth::RunOnGameThread([Endpoint, Document, Session]() { TelemetrySend(Endpoint, Document, Session); });
	}
}
