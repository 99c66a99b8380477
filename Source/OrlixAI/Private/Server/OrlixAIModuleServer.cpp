// The module's tool server, the reply envelope and the in-process call path.

#include "OrlixAIModule.h"

#include "Async/Async.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/Event.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HttpServerModule.h"
#include "HttpServerResponse.h"
#include "IHttpRouter.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "Server/OrlixAIReplyEnvelope.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Server/OrlixAIToolHints.h"
#include "Server/OrlixAIToolRoutes.h"
#include "OrlixAIServerAuth.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Notifications/SNotificationList.h"

namespace
{
	constexpr int32 MaxRequestBodyBytes = 1048576;
	constexpr const TCHAR* PluginVersion = TEXT("0.7.1");
	constexpr EHttpServerRequestVerbs GET = EHttpServerRequestVerbs::VERB_GET;
	/** The headless editor's exit code when its tool server cannot listen. */
	constexpr uint8 ServerStartFailedExitCode = 1;
	constexpr float ServerStartFailedNoticeSeconds = 30.0f;

	/** ORLIXAI_PORT when it holds a port from 1 to 65535 after leading blanks and a sign, else Port as it was. */
	uint32 ApplyPortOverride(uint32 Port)
	{
		const FString Text = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIXAI_PORT"));
		if (Text.IsEmpty())
		{
			return Port;
		}
		// Wide enough that no text wraps around into the valid range.
		const int64 Value = FCString::Strtoi64(*Text, nullptr, 10);
		if (Value < 1 || Value > 65535)
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Ignoring invalid ORLIXAI_PORT='%s' — using default %d"), *Text, Port);
			return Port;
		}
		UE_LOG(LogOrlixAI, Log, TEXT("HTTP port overridden via ORLIXAI_PORT=%lld"), Value);
		return static_cast<uint32>(Value);
	}

	FHttpRequestHandler MakeToolRouteHandler(FOrlixAIModule* Module, const FOrlixAIToolRoute& Route)
	{
		return FHttpRequestHandler::CreateLambda([Module, &Route](const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) {
			if (!OrlixAIServerAuth::CheckRequest(Request, OnComplete))
			{
				return true;
			}
			if (Request.Body.Num() > MaxRequestBodyBytes)
			{
				OnComplete(FHttpServerResponse::Error(EHttpServerResponseCodes::RequestTooLarge, OrlixAIErrorCodes::BodyTooLarge, TEXT("Request body exceeds 1 MiB cap")));
				return true;
			}
			const TSharedPtr<FJsonObject> Args = Route.bToolArguments ? FOrlixAIModule::ParseRequestBody(Request) : nullptr;
			if (Args.IsValid() && !OrlixAIRequestLimits::CheckStrings(OnComplete, *Args))
			{
				return true;
			}
			// The reply's hints name routes, which this caller posts to, not the agent's tools.
			const OrlixAIToolHints::FRouteCall RouteCall;
			return (Module->*Route.Handler)(Request, OnComplete);
		});
	}

	/** A clipboard image name: no folder part, no parent step, not hidden, no control character, and a PNG or JPEG extension. */
	bool IsClipboardImageName(const FString& Name)
	{
		for (const TCHAR* Forbidden : {TEXT(".."), TEXT("/"), TEXT("\\"), TEXT(":")})
		{
			if (Name.Contains(Forbidden, ESearchCase::CaseSensitive))
			{
				return false;
			}
		}
		for (const TCHAR Ch : Name)
		{
			if (Ch < 0x20)
			{
				return false;
			}
		}
		return !Name.StartsWith(TEXT("."), ESearchCase::CaseSensitive)
			&& (Name.EndsWith(TEXT(".png"), ESearchCase::IgnoreCase) || Name.EndsWith(TEXT(".jpg"), ESearchCase::IgnoreCase)
				|| Name.EndsWith(TEXT(".jpeg"), ESearchCase::IgnoreCase));
	}

	/**
	 * GET /api/v1/image?f=NAME: an image the panel stored from the clipboard. An image too large to serve answers an
	 * error; every other failure reads "Not found".
	 */
	bool ServeClipboardImage(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
	{
		if (!OrlixAIServerAuth::CheckRequest(Request, OnComplete))
		{
			return true;
		}
		const FString* Found = Request.QueryParams.Find(TEXT("f"));
		const FString Name = Found ? *Found : FString();
		// Only a regular file reached without a symbolic link, the folders included: a link could lead anywhere (the
		// server token included), and reading a named pipe would block the game thread and with it the whole server.
		TArray<uint8> Bytes;
		const OrlixAIFileUtils::ELoadResult Loaded = IsClipboardImageName(Name)
			? OrlixAIFileUtils::LoadClipboardFile(Name, OrlixAIFileUtils::MaxClipboardImageBytes, Bytes)
			: OrlixAIFileUtils::ELoadResult::NotLoaded;
		if (Loaded == OrlixAIFileUtils::ELoadResult::Loaded)
		{
			const FString ContentType = Name.EndsWith(TEXT(".png"), ESearchCase::IgnoreCase) ? TEXT("image/png") : TEXT("image/jpeg");
			OnComplete(FHttpServerResponse::Create(MoveTemp(Bytes), ContentType));
			return true;
		}
		if (Loaded == OrlixAIFileUtils::ELoadResult::TooLarge)
		{
			OnComplete(FHttpServerResponse::Error(EHttpServerResponseCodes::ServerError, OrlixAIErrorCodes::ImageTooLarge,
				FString::Printf(TEXT("The image %s is larger than the %s the image route serves"), *Name,
					*OrlixAIFileUtils::DescribeByteCount(OrlixAIFileUtils::MaxClipboardImageBytes))));
			return true;
		}
		OnComplete(FHttpServerResponse::Create(FString(TEXT("Not found")), FString(TEXT("text/plain"))));
		return true;
	}

	FString ErrorEnvelopeText(const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions)
	{
		TSharedRef<FJsonObject> Error = MakeShared<FJsonObject>();
		Error->SetStringField(TEXT("error_code"), ErrorCode);
		Error->SetStringField(TEXT("message"), Message);
		Error->SetArrayField(TEXT("suggestions"), OrlixAIReplyEnvelope::MakeStringArray(Suggestions));
		return OrlixAIReplyEnvelope::Write(OrlixAIReplyEnvelope::MakeFailure(Error));
	}

	/** The suggestions sent with an error code when its handler gives none. */
	TArray<FString> DefaultSuggestions(const FString& ErrorCode)
	{
		static const TMap<FString, TArray<FOrlixAIToolHint>> Defaults = {
			{OrlixAIErrorCodes::BlueprintNotFound,
				{TEXT("Check the asset path is correct (e.g. /Game/Blueprints/BP_MyActor)"),
					TEXT("Use search_assets with class_filter=\"Blueprint\" to find the correct path by name")}},
			{OrlixAIErrorCodes::GraphNotFound,
				{TEXT("Common graph names: EventGraph, or function/macro names"),
					FOrlixAIToolHint(TEXT("Read the blueprint with describe mode to see available graphs"),
						TEXT("Read the blueprint with describe_graph to see available graphs"))}},
			{OrlixAIErrorCodes::MissingField, {TEXT("Check the required fields in the tool schema")}},
			{OrlixAIErrorCodes::ImportFailed,
				{TEXT("Verify Begin Object / End Object blocks are well-formed"), TEXT("Use LINK_* for PinId and GUID_* for NodeGuid placeholders")}},
			{OrlixAIErrorCodes::ValidationError, {TEXT("Review the tool's input_schema for required fields")}},
		};
		// FString keys match whole codes without regard to case.
		TArray<FString> Suggestions;
		if (const TArray<FOrlixAIToolHint>* Found = Defaults.Find(ErrorCode))
		{
			for (const FOrlixAIToolHint& Hint : *Found)
			{
				Suggestions.Add(Hint.Get());
			}
		}
		return Suggestions;
	}

	/** The model tells a failed call by these tags around the failure envelope. */
	FString MarkFailure(const FString& Reply)
	{
		const bool bFailed = Reply.Contains(TEXT("\"success\":false"), ESearchCase::IgnoreCase) || Reply.Contains(TEXT("\"success\": false"), ESearchCase::IgnoreCase);
		return bFailed ? FString::Printf(TEXT("<tool_use_error>%s</tool_use_error>"), *Reply) : Reply;
	}

	/** One worker thread waiting for the game thread to run a handler for it. */
	struct FDirectCall
	{
		FString Result;
		FEvent* Done = nullptr;
		bool bAnswered = false;
	};

	/**
	 * The in-process calls waiting for the game thread. Open while the module is started; closing answers
	 * every waiting call with a failure, so no worker waits on a module that is gone and no task runs a
	 * handler on one. Opened and closed on the game thread, where the tasks run too.
	 */
	class FDirectCalls
	{
	public:
		static FDirectCalls& Get()
		{
			static FDirectCalls Calls;
			return Calls;
		}

		void Open()
		{
			FScopeLock Lock(&Mutex);
			bOpen = true;
		}

		void Close()
		{
			FScopeLock Lock(&Mutex);
			bOpen = false;
			for (FDirectCall* Call : Waiting)
			{
				AnswerLocked(*Call, ShutDownReply());
			}
			Waiting.Empty();
		}

		bool IsOpen()
		{
			FScopeLock Lock(&Mutex);
			return bOpen;
		}

		/** Registers a call that is about to wait; false once the module has shut down. */
		bool Admit(FDirectCall& Call)
		{
			FScopeLock Lock(&Mutex);
			if (bOpen)
			{
				Waiting.Add(&Call);
			}
			return bOpen;
		}

		/** Whether the call still waits for its handler: false once the module closed it. */
		bool IsWaiting(FDirectCall& Call)
		{
			FScopeLock Lock(&Mutex);
			return !Call.bAnswered;
		}

		void Answer(FDirectCall& Call, FString&& Reply)
		{
			FScopeLock Lock(&Mutex);
			Waiting.Remove(&Call);
			AnswerLocked(Call, MoveTemp(Reply));
		}

		static FString ShutDownReply()
		{
			return MarkFailure(ErrorEnvelopeText(OrlixAIErrorCodes::ModuleShuttingDown, TEXT("The Orlix module has shut down; the tool did not run"), {}));
		}

	private:
		void AnswerLocked(FDirectCall& Call, FString&& Reply)
		{
			if (!Call.bAnswered)
			{
				Call.bAnswered = true;
				Call.Result = MoveTemp(Reply);
				Call.Done->Trigger();
			}
		}

		FCriticalSection Mutex;
		bool bOpen = false;
		TArray<FDirectCall*> Waiting;
	};
}

void FOrlixAIModule::StartHttpServer()
{
	if (bServerRunning)
	{
		return;
	}
	HttpPort = ApplyPortOverride(HttpPort);
	FHttpServerModule& HttpServer = FHttpServerModule::Get();
	HttpRouter = HttpServer.GetHttpRouter(HttpPort, true);
	if (HttpRouter.IsValid())
	{
		BindToolRoutes();
		HttpServer.StartAllListeners();
		// The engine binds a port only once listeners are enabled, so a port another program holds shows only now:
		// asked again, it answers null for a listener that could not bind (or a new router, should the port have
		// come free meanwhile).
		const TSharedPtr<IHttpRouter> Listening = HttpServer.GetHttpRouter(HttpPort, true);
		if (Listening.IsValid() && Listening != HttpRouter)
		{
			UnbindToolRoutes();
			HttpRouter = Listening;
			BindToolRoutes();
		}
		if (!Listening.IsValid())
		{
			UnbindToolRoutes();
			HttpRouter.Reset();
		}
	}
	if (!HttpRouter.IsValid())
	{
		ReportServerStartFailure();
		return;
	}
	bServerRunning = true;
	// The token file is written only for a server that listens: a second editor that could not take the port
	// leaves the first one's token to its clients.
	OrlixAIServerAuth::Initialize();
	UE_LOG(LogOrlixAI, Log, TEXT("Orlix HTTP server started on port %d"), HttpPort);
}

void FOrlixAIModule::BindToolRoutes()
{
	for (const FOrlixAIToolRoute& Route : OrlixAIToolRoutes::GetRoutes())
	{
		if (Route.bHttpRoute)
		{
			RouteHandles.Add(HttpRouter->BindRoute(FHttpPath(Route.Path), Route.Verb, MakeToolRouteHandler(this, Route)));
		}
	}
	RouteHandles.Add(HttpRouter->BindRoute(FHttpPath(TEXT("/api/v1/image")), GET, FHttpRequestHandler::CreateStatic(&ServeClipboardImage)));
}

void FOrlixAIModule::UnbindToolRoutes()
{
	for (const FHttpRouteHandle& Handle : RouteHandles)
	{
		// A route the router refused to bind has no handle to unbind.
		if (Handle.IsValid())
		{
			HttpRouter->UnbindRoute(Handle);
		}
	}
	RouteHandles.Empty();
}

void FOrlixAIModule::ReportServerStartFailure() const
{
	const FString Problem = FString::Printf(
		TEXT("Failed to start HTTP server on port %d: the port is in use by another program (another editor, perhaps) or cannot be opened. Set ORLIXAI_PORT to a free port and start the editor again."),
		HttpPort);
	UE_LOG(LogOrlixAI, Error, TEXT("%s"), *Problem);
	// The plug-in cannot end the user's editor; an editor that no one watches would only run on without its server.
	if (FApp::IsUnattended())
	{
		FPlatformMisc::RequestExitWithStatus(false, ServerStartFailedExitCode);
		return;
	}
	FNotificationInfo Info(FText::FromString(Problem));
	Info.bFireAndForget = true;
	Info.ExpireDuration = ServerStartFailedNoticeSeconds;
	Info.bUseSuccessFailIcons = true;
	if (const TSharedPtr<SNotificationItem> Notification = FSlateNotificationManager::Get().AddNotification(Info))
	{
		Notification->SetCompletionState(SNotificationItem::CS_Fail);
	}
}

void FOrlixAIModule::StopHttpServer()
{
	if (!bServerRunning)
	{
		return;
	}
	if (HttpRouter.IsValid())
	{
		UnbindToolRoutes();
	}
	if (FHttpServerModule::IsAvailable())
	{
		FHttpServerModule::Get().StopAllListeners();
	}
	HttpRouter.Reset();
	bServerRunning = false;
	UE_LOG(LogOrlixAI, Log, TEXT("Orlix HTTP server stopped"));
}

void FOrlixAIModule::OpenDirectCalls()
{
	FDirectCalls::Get().Open();
}

void FOrlixAIModule::CloseDirectCalls()
{
	FDirectCalls::Get().Close();
}

TSharedPtr<FJsonObject> FOrlixAIModule::ParseRequestBody(const FHttpServerRequest& Request)
{
	if (Request.Body.IsEmpty())
	{
		return nullptr;
	}
	FString Text;
	FFileHelper::BufferToString(Text, Request.Body.GetData(), Request.Body.Num());
	TSharedPtr<FJsonObject> Object;
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
	return FJsonSerializer::Deserialize(Reader, Object) && Object.IsValid() ? Object : nullptr;
}

void FOrlixAIModule::SendSuccess(const FHttpResultCallback& OnComplete, const TSharedPtr<FJsonObject>& Data)
{
	OnComplete(FHttpServerResponse::Create(OrlixAIReplyEnvelope::WriteSuccessUtf8(Data), OrlixAIReplyEnvelope::BodyContentType()));
}

void FOrlixAIModule::SendError(const FHttpResultCallback& OnComplete, const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions)
{
	const FString Text = ErrorEnvelopeText(ErrorCode, Message, Suggestions.IsEmpty() ? DefaultSuggestions(ErrorCode) : Suggestions);
	OnComplete(FHttpServerResponse::Create(Text, FString(TEXT("application/json"))));
}

FString FOrlixAIModule::ExecuteHandlerDirect(FToolHandler Handler, const TSharedPtr<FJsonObject>& Args)
{
	FDirectCalls& Calls = FDirectCalls::Get();
	if (IsInGameThread())
	{
		return Calls.IsOpen() ? RunHandlerOnGameThread(Handler, Args) : FDirectCalls::ShutDownReply();
	}

	// Shared with the task, which may still be queued when a shut-down has already answered the call.
	const TSharedRef<FDirectCall, ESPMode::ThreadSafe> Call = MakeShared<FDirectCall, ESPMode::ThreadSafe>();
	Call->Done = FPlatformProcess::GetSynchEventFromPool(false);
	if (Calls.Admit(*Call))
	{
		AsyncTask(ENamedThreads::GameThread, [this, Handler, Args, Call]() {
			FDirectCalls& GameThreadCalls = FDirectCalls::Get();
			// A call answered by the module's shut-down must not touch the module, which may be gone.
			if (GameThreadCalls.IsWaiting(*Call))
			{
				GameThreadCalls.Answer(*Call, RunHandlerOnGameThread(Handler, Args));
			}
		});
		Call->Done->Wait();
	}
	else
	{
		Call->Result = FDirectCalls::ShutDownReply();
	}
	FPlatformProcess::ReturnSynchEventToPool(Call->Done);
	return MoveTemp(Call->Result);
}

FString FOrlixAIModule::RunHandlerOnGameThread(FToolHandler Handler, const TSharedPtr<FJsonObject>& Args)
{
	const FString ArgsText = OrlixAIReplyEnvelope::Write(Args.IsValid() ? Args.ToSharedRef() : MakeShared<FJsonObject>());
	FHttpServerRequest Request;
	const FTCHARToUTF8 ArgsUtf8(*ArgsText, ArgsText.Len());
	Request.Body.Append(reinterpret_cast<const uint8*>(ArgsUtf8.Get()), ArgsUtf8.Length());

	// A handler may open another asset editor over the assistant's tab; a tab that was in front stays there.
	const TSharedPtr<SDockTab> AssistantTab = BlueprintEditorTab.Pin();
	const bool bAssistantTabInFront = AssistantTab.IsValid() && AssistantTab->IsForeground();

	FString Reply;
	const FHttpResultCallback OnComplete = [&Reply](TUniquePtr<FHttpServerResponse>&& Response) {
		if (Response.IsValid())
		{
			// Reply bodies are UTF-8.
			const FUTF8ToTCHAR Body(reinterpret_cast<const ANSICHAR*>(Response->Body.GetData()), Response->Body.Num());
			Reply = FString(Body.Length(), Body.Get());
		}
	};
	if (!Args.IsValid() || OrlixAIRequestLimits::CheckStrings(OnComplete, *Args))
	{
		(this->*Handler)(Request, OnComplete);
	}

	if (bAssistantTabInFront)
	{
		AssistantTab->ActivateInParent(ETabActivationCause::SetDirectly);
	}
	return MarkFailure(Reply);
}

bool FOrlixAIModule::HandleStatus(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	// The reply changes only with the port: written once per port, then each request gets a copy of its bytes.
	if (StatusReplyBody.IsEmpty() || StatusReplyPort != HttpPort)
	{
		TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetStringField(TEXT("status"), TEXT("running"));
		Data->SetStringField(TEXT("version"), PluginVersion);
		Data->SetNumberField(TEXT("port"), HttpPort);
		StatusReplyBody = OrlixAIReplyEnvelope::WriteSuccessUtf8(Data);
		StatusReplyPort = HttpPort;
	}
	OnComplete(FHttpServerResponse::Create(StatusReplyBody, OrlixAIReplyEnvelope::BodyContentType()));
	return true;
}
