// One model call through /usr/bin/curl, the retry loop around it and the errors shown to the user.

#include "OrlixAIAgent.h"

#include "Agent/OrlixAIAgentJson.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Internationalization/Regex.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAILog.h"
#include "OrlixAIUtils.h"

namespace
{
	constexpr const TCHAR* CurlPath = TEXT("/usr/bin/curl");
	// Bounds how long curl's pipes go unread and how long an abort request waits to be noticed
	// while curl runs.
	constexpr float CurlPollSeconds = 0.05f;
	/** The largest reply file read back: a whole streamed answer of the longest output takes a few MiB. */
	constexpr int64 ModelCallMaxReplyBytes = 256 * 1024 * 1024;
	constexpr double RetryPollSeconds = 0.05;
	// Fixed wait before repeating a call whose network was unreachable; it takes the place of the
	// exponential delay.
	constexpr double NetworkUnreachableRetrySeconds = 1.0;
	// Floor for the computed delay, so a base delay of 0 does not make the retries follow each
	// other without a pause. A delay asked for by the service is not raised to it.
	constexpr double MinRetryDelaySeconds = 0.1;
	// Together with the margin below, this keeps a reduced output limit at 3000 tokens or more:
	// 4000 of room less 1000.
	constexpr int32 MinOverflowRoomTokens = 4000;
	constexpr int32 OverflowRoomMarginTokens = 1000;
	constexpr int32 LoggedErrorBodyChars = 2000;
	constexpr int32 LoggedStreamErrorChars = 300;
	constexpr int32 HttpOk = 200;
	/** curl's exits for a transfer that broke off after the reply had begun: partial file, failure receiving data. */
	constexpr int32 CurlPartialFile = 18;
	constexpr int32 CurlReceiveError = 56;
	constexpr const TCHAR* AnthropicConnectionFailedMessage = TEXT("Could not connect to Anthropic API — check your internet connection");
	constexpr const TCHAR* StatusPageHost = TEXT("status.anthropic.com");

	/** Inside double quotes the argument splitter treats backslash and double quote specially; both are escaped. */
	FString ModelCallQuote(const FString& Value)
	{
		// Backslashes are doubled first. In the other order, the backslash just added before a
		// quote would be doubled too and the quote would end the argument early.
		return TEXT("\"") + Value.Replace(TEXT("\\"), TEXT("\\\\")).Replace(TEXT("\""), TEXT("\\\"")) + TEXT("\"");
	}

	/** The names of the service Provider reaches for the configured model, with the host of Url. */
	FModelServiceNames ModelCallServiceNames(const ILLMProvider& Provider, const FOrlixAIAgentConfig& RunConfig)
	{
		// An empty AddressVariable is how the rest of the code recognises Anthropic: the endpoint
		// source, the connection message and BuildUserFacingError test that field and not the
		// label. A new service therefore needs its variable set here, or it gets Anthropic's
		// texts.
		FModelServiceNames Names;
		Names.ApiHost = OrlixAIUtils::UrlHost(Provider.GetEndpointUrl(RunConfig));
		const FString Name = Provider.GetName();
		// Codex models run under the provider name "openai" as well, so this narrower test has to
		// come before the plain one.
		if (Name == TEXT("openai") && IsCodexModelId(RunConfig.Model))
		{
			Names.Label = TEXT("the Codex proxy");
			Names.AddressVariable = TEXT("ORLIXAI_CODEX_PROXY_URL");
			Names.KeyVariable = TEXT("ORLIXAI_CODEX_PROXY_KEY");
		}
		else if (Name == TEXT("openai"))
		{
			Names.Label = TEXT("OpenAI");
			Names.AddressVariable = TEXT("OPENAI_BASE_URL");
		}
		else if (Name == TEXT("minimax"))
		{
			Names.Label = TEXT("MiniMax");
			Names.AddressVariable = TEXT("MINIMAX_BASE_URL");
		}
		else
		{
			Names.Label = TEXT("Anthropic");
		}
		return Names;
	}

	/** Where the endpoint came from, for the message that refuses it. */
	FString ModelCallEndpointSource(const FModelServiceNames& Service)
	{
		return Service.AddressVariable.IsEmpty() ? TEXT("AnthropicBaseUrl") : Service.AddressVariable;
	}

	/** The message of a call that curl could not make; Anthropic's is the one its users know. */
	FString ModelCallConnectionFailedMessage(const FModelServiceNames& Service)
	{
		if (Service.AddressVariable.IsEmpty())
		{
			return AnthropicConnectionFailedMessage;
		}
		return FString::Printf(TEXT("Could not connect to %s at %s — check your internet connection and %s"), *Service.Label, *Service.ApiHost, *Service.AddressVariable);
	}

	/** Number of lines the splitter sees: one more than the line feeds of the text once it ends in one. */
	int32 ModelCallCountSseLines(FStringView Text)
	{
		// Used for the log alone. "a\n" has one line feed and gives 2; "a\nb" has one, gets
		// another for its open end and gives 3.
		int32 LineFeeds = 0;
		for (const TCHAR Character : Text)
		{
			LineFeeds += Character == TCHAR('\n') ? 1 : 0;
		}
		if (Text.IsEmpty() || Text[Text.Len() - 1] != TCHAR('\n'))
		{
			++LineFeeds;
		}
		return LineFeeds + 1;
	}

	FAnthropicCallOutcome MakeConfigurationFailure(const FString& Message)
	{
		// A fatal result makes CallLLMWithRetry return at once, since repeating the call with the
		// same settings would be refused in the same way.
		FAnthropicCallOutcome Outcome;
		Outcome.Result = EAnthropicCallResult::FatalError;
		Outcome.ErrorType = TEXT("configuration_error");
		Outcome.ErrorMessage = Message;
		return Outcome;
	}
}

// Builds the command line so that curl's outputs stay apart: the reply body goes to the file named
// by -o, which leaves standard output to the status code from -w, and -sS drops the progress meter
// but keeps errors on standard error. With -d @file curl strips line breaks from the body, which
// costs nothing here because the body is condensed JSON on one line. The 300 seconds cover the
// whole transfer, not just the wait for the first byte.
FString FOrlixAIAgent::BuildCurlArguments(const FString& Url, const FString& BodyPath, const FString& ReplyPath)
{
	// -q first: a user's ~/.curlrc must not add options that change the status line or the reply file.
	// The provider's header lines (the API key among them) come on standard input through -H @-.
	return FString::Printf(TEXT("-q -sS --no-buffer --connect-timeout 10 --max-time 300 -X POST %s -H %s -H @- -d %s -o %s -w %s"),
		*ModelCallQuote(Url), *ModelCallQuote(TEXT("Content-Type: application/json")), *ModelCallQuote(TEXT("@") + BodyPath),
		*ModelCallQuote(ReplyPath), *ModelCallQuote(TEXT("%{http_code}")));
}

// Returns an empty string when the endpoint may be used, otherwise the message to show.
// CallLLMOnce asks before it creates files or starts curl, so a refused endpoint receives neither
// the prompt nor the key.
FString FOrlixAIAgent::CheckModelEndpoint(const FString& Url, const FString& SettingName)
{
	const bool bHttps = Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase);
	const bool bHttp = Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase);
	bool bCleanCharacters = true;
	for (const TCHAR Character : Url)
	{
		// Spaces, control characters, double quotes and DEL are refused, since the address becomes
		// part of a command line. Characters above 0x7F pass this test.
		bCleanCharacters &= Character > 0x20 && Character != TCHAR('"') && Character != 0x7F;
	}
	const FString Host = OrlixAIUtils::UrlHost(Url);
	if ((!bHttps && !bHttp) || !bCleanCharacters || Host.IsEmpty())
	{
		return FString::Printf(TEXT("The model endpoint '%s' from %s is not a valid http(s) URL; the request was not sent."), *Url, *SettingName);
	}
	// Plain http has to pass both host checks, while https is accepted for whatever host was found
	// above.
	if (bHttp && (!OrlixAIUtils::IsLoopbackHost(Host) || !OrlixAIUtils::IsSecureOrLoopbackUrl(Url)))
	{
		return FString::Printf(TEXT("The model endpoint from %s uses plain http:// to the remote host %s, which would send the API key unencrypted; use https:// (plain http is allowed only for a loopback address). The request was not sent."),
			*SettingName, *Host);
	}
	return FString();
}

// Makes one request and blocks the calling thread until curl has exited. The reply is collected in
// a file and its events are replayed through the stream state afterwards, so the callbacks fire
// after the transfer and not during it. Failures come back as an outcome whose Result tells
// CallLLMWithRetry whether to repeat, shrink the output limit or give up.
FAnthropicCallOutcome FOrlixAIAgent::CallLLMOnce(const TArray<TSharedPtr<FJsonValue>>& Messages, FStreamCallback OnTextDelta, FStreamCallback OnThinking, FStreamCallback OnThinkingDelta)
{
	// The same Shape goes first to BuildRequestBody and later to GetExtraCurlHeaders, so the body
	// must be built before the header lines are asked for.
	FLLMRequestShape Shape;
	// Written once, as the UTF-8 the file takes, into a buffer that keeps its pages from call to call.
	OrlixAIAgentJson::CondenseJsonObjectToUtf8(Provider->BuildRequestBody(Config, Messages, ActiveTools, SystemPrompt, Shape), RequestBodyBytes);
	UE_LOG(LogOrlixAIAgent, Verbose, TEXT("LLM request body length: %d"), OrlixAIAgentJson::CountUtf16Units(RequestBodyBytes));

	// A new state for each call keeps the events of a failed attempt out of the next one. The
	// thinking callbacks must be in place before the events are processed below.
	const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> StreamState = Provider->CreateStreamState();
	StreamState->OnThinkingComplete = MoveTemp(OnThinking);
	StreamState->OnThinkingDelta = MoveTemp(OnThinkingDelta);

	const FString Url = Provider->GetEndpointUrl(Config);
	const FModelServiceNames Service = ModelCallServiceNames(*Provider, Config);
	const FString EndpointProblem = CheckModelEndpoint(Url, ModelCallEndpointSource(Service));
	// This check and the header check stand before the files, pipes and process are created, so
	// their early returns have nothing to clean up.
	if (!EndpointProblem.IsEmpty())
	{
		UE_LOG(LogOrlixAIAgent, Error, TEXT("%s"), *EndpointProblem);
		return MakeConfigurationFailure(EndpointProblem);
	}
	const TArray<FString> HeaderLines = Provider->GetExtraCurlHeaders(Config, Shape);
	FString HeaderProblem;
	if (!ValidateCurlHeaderLines(HeaderLines, HeaderProblem))
	{
		UE_LOG(LogOrlixAIAgent, Error, TEXT("%s"), *HeaderProblem);
		return MakeConfigurationFailure(HeaderProblem);
	}

	// Each call has its own pair of owner-only files, so overlapping runs of one project never share them.
	const FString Folder = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OrlixAI")));
	OrlixAIFileUtils::MakePrivateDirectoryTree(Folder);
	// One GUID names both files, so the request and the reply of a call can be matched while they
	// exist.
	const FString Suffix = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
	const FString BodyPath = FPaths::Combine(Folder, FString::Printf(TEXT("request_body_%s.json"), *Suffix));
	const FString ReplyPath = FPaths::Combine(Folder, FString::Printf(TEXT("response_sse_%s.txt"), *Suffix));
	if (!OrlixAIFileUtils::WriteNewPrivateFile(RequestBodyBytes, BodyPath))
	{
		UE_LOG(LogOrlixAIAgent, Error, TEXT("Failed to write request body to %s"), *BodyPath);
	}
	// Made empty and owner-only first: curl writes into the file as it finds it.
	OrlixAIFileUtils::WriteNewPrivateFile(TArray<uint8>(), ReplyPath);
	UE_LOG(LogOrlixAIAgent, Log, TEXT("Running curl..."));

	void* StatusRead = nullptr;
	void* StatusWrite = nullptr;
	void* ErrorRead = nullptr;
	void* ErrorWrite = nullptr;
	void* HeaderRead = nullptr;
	void* HeaderWrite = nullptr;
	// Two pipes run from curl to this process. The header pipe runs the other way, and its last
	// argument marks the write end as the one kept here.
	FPlatformProcess::CreatePipe(StatusRead, StatusWrite);
	FPlatformProcess::CreatePipe(ErrorRead, ErrorWrite);
	FPlatformProcess::CreatePipe(HeaderRead, HeaderWrite, true);
	// The last three arguments are curl's standard output, standard input and standard error, in
	// that order; swapping them would mix up status, headers and error text.
	FProcHandle Process = FPlatformProcess::CreateProc(CurlPath, *BuildCurlArguments(Url, BodyPath, ReplyPath), false, true, true, nullptr, 0, nullptr,
		StatusWrite, HeaderRead, ErrorWrite);
	const bool bStarted = Process.IsValid();

	// Stays -1 when curl could not be started or its return code could not be read. Being
	// non-zero, it leads to the failure path below.
	int32 ExitCode = -1;
	FString StatusText;
	FString ErrorText;
	if (bStarted)
	{
		FString Headers;
		for (const FString& Line : HeaderLines)
		{
			// curl reads one header from each input line, so each entry gets its own line feed,
			// the last one included.
			Headers += Line + TEXT("\n");
		}
		const FTCHARToUTF8 HeaderBytes(*Headers, Headers.Len());
		FPlatformProcess::WritePipe(HeaderWrite, reinterpret_cast<const uint8*>(HeaderBytes.Get()), HeaderBytes.Length());
	}
	// Closing our ends gives curl the end of its header input.
	FPlatformProcess::ClosePipe(HeaderRead, HeaderWrite);

	if (bStarted)
	{
		{
			// CurrentProcess is shared state guarded by ProcessLock. The lock is held just for the
			// assignment, not while curl runs, so whoever needs the handle is not blocked for the
			// length of the call.
			FScopeLock Lock(&ProcessLock);
			CurrentProcess = Process;
		}
		while (FPlatformProcess::IsProcRunning(Process))
		{
			// The pipes are emptied while curl runs; a full pipe would block curl in its write,
			// and this loop would then wait for an exit that never comes.
			StatusText += FPlatformProcess::ReadPipe(StatusRead);
			ErrorText += FPlatformProcess::ReadPipe(ErrorRead);
			FPlatformProcess::Sleep(CurlPollSeconds);
			if (bAbortRequested)
			{
				// The process is killed and then waited for, so the return code below is read from
				// a process that has ended.
				FPlatformProcess::TerminateProc(Process, true);
				FPlatformProcess::WaitForProc(Process);
				break;
			}
		}
		// Picks up what was written between the last read in the loop and the exit. curl prints
		// the status code at the end of the transfer, so it often arrives here.
		StatusText += FPlatformProcess::ReadPipe(StatusRead);
		ErrorText += FPlatformProcess::ReadPipe(ErrorRead);
		if (!FPlatformProcess::GetProcReturnCode(Process, &ExitCode))
		{
			ExitCode = -1;
		}
		{
			// The shared handle is cleared before CloseProc, so code that takes the lock does not
			// find a handle that is already closed.
			FScopeLock Lock(&ProcessLock);
			CurrentProcess = FProcHandle();
		}
		FPlatformProcess::CloseProc(Process);
	}
	FPlatformProcess::ClosePipe(StatusRead, StatusWrite);
	FPlatformProcess::ClosePipe(ErrorRead, ErrorWrite);
	if (!ErrorText.TrimStartAndEnd().IsEmpty())
	{
		UE_LOG(LogOrlixAIAgent, Warning, TEXT("curl: %s"), *ErrorText.TrimStartAndEnd());
	}

	const FString TrimmedStatus = StatusText.TrimStartAndEnd();
	// Output that is empty or does not begin with a digit counts as 0. curl prints 000 when it got
	// no response, which also becomes 0.
	const int32 HttpStatus = (!TrimmedStatus.IsEmpty() && FChar::IsDigit(TrimmedStatus[0])) ? FCString::Atoi(*TrimmedStatus) : 0;
	UE_LOG(LogOrlixAIAgent, Log, TEXT("curl done: exit=%d, http=%d, exec=%d, aborted=%d"), ExitCode, HttpStatus, bStarted ? 1 : 0, bAbortRequested ? 1 : 0);

	FString ReplyTooLarge;
	// The size is checked before loading, so a reply over 268,435,456 bytes never reaches memory.
	// This branch returns early and so has to delete both files itself.
	if (!OrlixAIFileUtils::CheckLoadSize(ReplyPath, ModelCallMaxReplyBytes, ReplyTooLarge))
	{
		IFileManager::Get().Delete(*BodyPath, false, false, true);
		IFileManager::Get().Delete(*ReplyPath, false, false, true);
		UE_LOG(LogOrlixAIAgent, Error, TEXT("The model's reply was not read: %s"), *ReplyTooLarge);
		FAnthropicCallOutcome Outcome;
		Outcome.HttpStatus = HttpStatus;
		Outcome.Result = EAnthropicCallResult::FatalError;
		Outcome.ErrorType = TEXT("response_too_large");
		Outcome.ErrorMessage = FString::Printf(TEXT("The model service's reply was not read: %s."), *ReplyTooLarge);
		return Outcome;
	}
	TArray<uint8> ReplyBytes;
	FFileHelper::LoadFileToArray(ReplyBytes, *ReplyPath, FILEREAD_Silent);
	// ReplyChars owns the converted text and ReplyText is just a view of it, so ReplyChars has to
	// live until the last use of the view in the error path below.
	const FUTF8ToTCHAR ReplyChars(reinterpret_cast<const ANSICHAR*>(ReplyBytes.GetData()), ReplyBytes.Num());
	// Read where the conversion put it: a reply can be tens of megabytes.
	const FStringView ReplyText(ReplyChars.Get(), ReplyChars.Length());
	UE_LOG(LogOrlixAIAgent, Log, TEXT("Response: %d bytes"), ReplyBytes.Num());
	if (!ReplyBytes.IsEmpty())
	{
		// OnTextDelta may be unset, so the wrapper tests it before passing a delta on.
		ProcessServerSentEvents(ReplyText, *StreamState, [&OnTextDelta](const FString& Delta) {
			if (OnTextDelta)
			{
				OnTextDelta(Delta);
			}
		});
		UE_LOG(LogOrlixAIAgent, Log, TEXT("Parsed %d SSE lines"), ModelCallCountSseLines(ReplyText));
	}
	// Both files are deleted before the outcome is judged, so the returns below need no clean-up
	// of their own.
	IFileManager::Get().Delete(*BodyPath, false, false, true);
	IFileManager::Get().Delete(*ReplyPath, false, false, true);

	FAnthropicCallOutcome Outcome;
	Outcome.HttpStatus = HttpStatus;
	// A stream cut off after its status line is read like one that closed early: what arrived is folded, and only
	// a stream that did not finish is a failure.
	const bool bTransferCut = ExitCode == CurlPartialFile || ExitCode == CurlReceiveError;
	// Success needs status 200 and curl exit 0, 18 or 56. With another exit code even a 200 goes
	// to the failure path, which is also where a call killed by an abort ends up.
	if (HttpStatus == HttpOk && (ExitCode == 0 || bTransferCut))
	{
		FString StreamMessage;
		FString StreamType;
		const bool bStreamFailed = StreamState->HasStreamError(StreamMessage, StreamType);
		// A stream error with neither message nor type means the stream just stopped; one with
		// either of them was reported by the provider and is handled next. Both are retryable.
		if (bStreamFailed && StreamMessage.IsEmpty() && StreamType.IsEmpty())
		{
			Outcome.Result = EAnthropicCallResult::RetryableError;
			Outcome.ErrorType = TEXT("stream_error");
			Outcome.ErrorMessage = FString::Printf(TEXT("The connection to %s was cut during the answer."), *Service.Label);
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("API call returned 200 but its stream ended unfinished (curl exit %d)"), ExitCode);
			return Outcome;
		}
		if (bStreamFailed)
		{
			Outcome.Result = EAnthropicCallResult::RetryableError;
			Outcome.ErrorType = StreamType.IsEmpty() ? TEXT("stream_error") : StreamType;
			Outcome.ErrorMessage = StreamMessage.IsEmpty() ? TEXT("The model provider returned a failed response mid-stream") : StreamMessage;
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("API call returned 200 with an in-stream error (type=%s): %s"), *Outcome.ErrorType, *Outcome.ErrorMessage.Left(LoggedStreamErrorChars));
			return Outcome;
		}
		// Success describes the call, not the content: Response can still be null, as the tests
		// below allow for, so callers must check it before use.
		Outcome.Result = EAnthropicCallResult::Success;
		Outcome.Response = StreamState->BuildResponseJson();
		// Logged as it stands when the response has no stop reason, because a failed lookup leaves
		// the variable unchanged. The token counters below rely on the same behaviour to stay 0.
		FString StopReason = TEXT("null");
		if (Outcome.Response.IsValid())
		{
			Outcome.Response->TryGetStringField(TEXT("stop_reason"), StopReason);
		}
		UE_LOG(LogOrlixAIAgent, Log, TEXT("API call success, response valid=%d, stop_reason=%s"), Outcome.Response.IsValid() ? 1 : 0, *StopReason);
		const TSharedPtr<FJsonObject>* Usage = nullptr;
		if (Outcome.Response.IsValid() && Outcome.Response->TryGetObjectField(TEXT("usage"), Usage))
		{
			int32 Input = 0, Output = 0, CacheRead = 0, CacheWrite = 0;
			(*Usage)->TryGetNumberField(TEXT("input_tokens"), Input);
			(*Usage)->TryGetNumberField(TEXT("output_tokens"), Output);
			(*Usage)->TryGetNumberField(TEXT("cache_read_input_tokens"), CacheRead);
			(*Usage)->TryGetNumberField(TEXT("cache_creation_input_tokens"), CacheWrite);
			UE_LOG(LogOrlixAIAgent, Log, TEXT("Tokens: input=%d output=%d cache_read=%d cache_write=%d"), Input, Output, CacheRead, CacheWrite);
		}
		return Outcome;
	}

	UE_LOG(LogOrlixAIAgent, Error, TEXT("LLM API returned status %d (curl exit %d): %s"), HttpStatus, ExitCode, *FString(ReplyText.Left(LoggedErrorBodyChars)));
	// Only a reply that is a single JSON object can be read for error details; an HTML page or a
	// cut-off body leaves type and message empty for the steps below.
	if (const TSharedPtr<FJsonObject> ErrorBody = OrlixAIAgentJson::ParseObject(FString(ReplyText)))
	{
		Provider->ParseErrorBody(ErrorBody, Outcome);
	}
	// The provider's own message wins. curl exits with 0 on an HTTP error status, so a refused
	// request is not described as a connection problem here.
	if (Outcome.ErrorMessage.IsEmpty() && ExitCode != 0)
	{
		Outcome.ErrorMessage = ModelCallConnectionFailedMessage(Service);
		if (Outcome.ErrorType.IsEmpty())
		{
			Outcome.ErrorType = TEXT("connection_error");
		}
	}
	// Must come after the steps above, because the classification reads the error type and message
	// they filled in.
	Outcome.Result = ClassifyCallOutcome(ExitCode, HttpStatus, Outcome.ErrorType, Outcome.ErrorMessage, bAbortRequested);
	if (Outcome.Result == EAnthropicCallResult::MaxTokensOverflow)
	{
		// Takes the input size and the limit from the message and skips the number between them.
		// "188240 + 21333 > 200000" gives 188240 input tokens and a limit of 200000.
		const FRegexPattern OverflowPattern(TEXT("(\\d+)\\s*\\+\\s*\\d+\\s*>\\s*(\\d+)"));
		FRegexMatcher Matcher(OverflowPattern, Outcome.ErrorMessage);
		if (Matcher.FindNext())
		{
			Outcome.OverflowInputTokens = FCString::Atoi(*Matcher.GetCaptureGroup(1));
			Outcome.OverflowContextLimit = FCString::Atoi(*Matcher.GetCaptureGroup(2));
		}
	}
	return Outcome;
}

int32 FOrlixAIAgent::GetMaxRetriesForResult(EAnthropicCallResult Result, const FOrlixAIAgentConfig& RunConfig)
{
	// An unreachable network gets one retry whatever the configuration says.
	return Result == EAnthropicCallResult::NetworkUnreachable ? 1 : RunConfig.MaxRetries;
}

// A wait given by the service is used as it is, without cap, floor or jitter. Otherwise the delay
// doubles with each retry up to the maximum, and jitter is added after the cap and can exceed it.
// With a base of 1000 ms, a maximum of 8000 ms and jitter 0.25, index 0 gives 1 to 1.25 s, index 2
// gives 4 to 5 s, and index 5 is cut from 32 to 8 s and gives 8 to 10 s.
double FOrlixAIAgent::ComputeRetryDelay(int32 RetryIndex, const FOrlixAIAgentConfig& RunConfig, double RetryAfterSeconds)
{
	if (RetryAfterSeconds > 0.0)
	{
		return RetryAfterSeconds;
	}
	const double Exponential = FMath::Pow(2.0, static_cast<double>(FMath::Max(RetryIndex, 0))) * RunConfig.RetryBaseDelayMs / 1000.0;
	double Delay = FMath::Min(Exponential, RunConfig.RetryMaxDelayMs / 1000.0);
	Delay += RunConfig.RetryJitter * Delay * static_cast<double>(FMath::FRand());
	return FMath::Max(Delay, MinRetryDelaySeconds);
}

bool FOrlixAIAgent::WaitForRetry(double DelaySeconds) const
{
	// Sleeping in short slices lets an abort (shut-down, steering) end the wait at once.
	const double Deadline = FPlatformTime::Seconds() + DelaySeconds;
	// The abort flag is tested before the time, so an abort that is already set returns false
	// without sleeping. True means the full delay has passed; a delay of 0 or less gives true at
	// once.
	while (!bAbortRequested)
	{
		const double Remaining = Deadline - FPlatformTime::Seconds();
		if (Remaining <= 0.0)
		{
			return true;
		}
		FPlatformProcess::Sleep(static_cast<float>(FMath::Min(Remaining, RetryPollSeconds)));
	}
	return false;
}

// Repeats CallLLMOnce until it succeeds, fails for good or uses up its tries: at most MaxRetries +
// 1 calls. One counter serves every kind of failure, so a call repeated with a smaller output
// limit uses up a try as well. The outcome returned is that of the last call, changed where the
// loop itself decides to stop.
FAnthropicCallOutcome FOrlixAIAgent::CallLLMWithRetry(const TArray<TSharedPtr<FJsonValue>>& Messages, FStreamCallback OnTextDelta, FStreamCallback OnThinking, FStreamCallback OnThinkingDelta,
	TFunction<void()> OnRetryStart)
{
	FAnthropicCallOutcome Outcome;
	for (int32 Attempt = 0; Attempt <= Config.MaxRetries; ++Attempt)
	{
		if (bAbortRequested)
		{
			Outcome.Result = EAnthropicCallResult::FatalError;
			Outcome.ErrorMessage = TEXT("Aborted");
			return Outcome;
		}
		if (Attempt > 0)
		{
			// The first retry has Attempt 1 and passes index 0, so it waits the base delay. A call
			// repeated after an overflow waits by the same formula.
			const double Delay = Outcome.Result == EAnthropicCallResult::NetworkUnreachable ? NetworkUnreachableRetrySeconds
				: ComputeRetryDelay(Attempt - 1, Config, Outcome.RetryAfterSeconds);
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("Retrying API call (attempt %d/%d) after %.1fs delay (status=%d, type=%s)"), Attempt, Config.MaxRetries, Delay,
				Outcome.HttpStatus, *Outcome.ErrorType);
			if (!WaitForRetry(Delay))
			{
				Outcome.Result = EAnthropicCallResult::FatalError;
				Outcome.ErrorMessage = TEXT("Aborted");
				return Outcome;
			}
			// Runs after the wait and right before the repeated call, whose text deltas start
			// again from the beginning of an answer.
			if (OnRetryStart)
			{
				OnRetryStart();
			}
		}
		// The callbacks are passed by copy, so the moves inside CallLLMOnce do not empty them for
		// a later attempt.
		Outcome = CallLLMOnce(Messages, OnTextDelta, OnThinking, OnThinkingDelta);
		switch (Outcome.Result)
		{
		case EAnthropicCallResult::MaxTokensOverflow:
		{
			// With a limit of 200000 and 188240 input tokens the room is 11760, and the next
			// attempt asks for 10760 output tokens.
			const int32 Room = Outcome.OverflowContextLimit - Outcome.OverflowInputTokens;
			if (Room < MinOverflowRoomTokens)
			{
				Outcome.Result = EAnthropicCallResult::FatalError;
				Outcome.ErrorMessage = TEXT("Context window exhausted: not enough room for output");
				return Outcome;
			}
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("MaxTokens overflow, reducing from %d to %d"), Config.MaxTokens, Room - OverflowRoomMarginTokens);
			// This changes the agent's own Config, from which the next request body is built. The
			// lower limit is not put back here, so it outlasts this call.
			Config.MaxTokens = Room - OverflowRoomMarginTokens;
			break;
		}
		// These results go straight back to the caller; sending the same messages again would not
		// shorten a prompt that is too long.
		case EAnthropicCallResult::Success:
		case EAnthropicCallResult::PromptTooLong:
		case EAnthropicCallResult::FatalError:
			return Outcome;
		case EAnthropicCallResult::RetryableError:
		case EAnthropicCallResult::NetworkUnreachable:
		{
			const int32 Budget = GetMaxRetriesForResult(Outcome.Result, Config);
			// The budget is compared with the shared attempt number, not with the count of this
			// kind of failure. An unreachable network on the third call therefore ends the loop,
			// even if the first two failed for other reasons.
			if (Attempt >= Budget)
			{
				UE_LOG(LogOrlixAIAgent, Error, TEXT("API call failed after %d retries (last status=%d, type=%s, result=%d)"), Budget, Outcome.HttpStatus, *Outcome.ErrorType,
					static_cast<int32>(Outcome.Result));
				return Outcome;
			}
			break;
		}
		}
	}
	// Reached when the last allowed call ended in an overflow, or when MaxRetries is 0 and the
	// network was unreachable, since that result's budget of 1 is then not used up.
	UE_LOG(LogOrlixAIAgent, Error, TEXT("API call failed after %d retries (last status=%d, type=%s)"), Config.MaxRetries, Outcome.HttpStatus, *Outcome.ErrorType);
	return Outcome;
}

// Chooses the text by the first branch that matches, so the order matters: an overload is tested
// before the general retryable case, which would otherwise show the raw message of the service.
// The last branch takes what remains, such as fatal errors and prompts that are too long.
FUserFacingError FOrlixAIAgent::BuildUserFacingError(const FAnthropicCallOutcome& Outcome, const FModelServiceNames& Service)
{
	// Anthropic's texts are the ones its users know; every other service is named with the variable that points at it.
	const bool bAnthropic = Service.AddressVariable.IsEmpty();
	FUserFacingError Error;
	if (Outcome.Result == EAnthropicCallResult::NetworkUnreachable)
	{
		Error.Message = bAnthropic ? FString(TEXT("Could not reach the Anthropic API. Check your internet connection."))
			: FString::Printf(TEXT("Could not reach %s at %s. Check your internet connection and %s."), *Service.Label, *Service.ApiHost, *Service.AddressVariable);
		Error.Suggestions = {TEXT("Check your internet connection"), FString::Printf(TEXT("Verify %s is reachable"), *Service.ApiHost)};
		if (!bAnthropic)
		{
			Error.Suggestions.Add(FString::Printf(TEXT("Check %s"), *Service.AddressVariable));
		}
	}
	else if (Outcome.ErrorType.Equals(TEXT("overloaded_error"), ESearchCase::IgnoreCase) || Outcome.HttpStatus == 529)
	{
		Error.Message = bAnthropic ? FString(TEXT("Claude is overloaded right now. This isn't your fault — please try again in a moment."))
			: FString::Printf(TEXT("%s is overloaded right now. This isn't your fault — please try again in a moment."), *Service.Label);
		Error.Suggestions = {TEXT("Wait a moment and retry")};
		if (bAnthropic)
		{
			Error.Suggestions.Add(FString::Printf(TEXT("Check %s"), StatusPageHost));
		}
	}
	else if (Outcome.Result == EAnthropicCallResult::RetryableError)
	{
		Error.Message = Outcome.ErrorMessage;
		Error.Suggestions = {TEXT("Try again later")};
	}
	else
	{
		Error.Message = Outcome.ErrorMessage;
		Error.Suggestions = {TEXT("Check API key"), TEXT("Reduce prompt size"), TEXT("Try again later")};
	}
	return Error;
}

FModelServiceNames FOrlixAIAgent::NameModelService(const FOrlixAIAgentConfig& RunConfig)
{
	// The provider is created just to be asked for its name and address; the names are copied out
	// before the temporary is released.
	return ModelCallServiceNames(*MakeProviderForModel(RunConfig.Model), RunConfig);
}

FUserFacingError FOrlixAIAgent::BuildUserFacingErrorForRun(const FAnthropicCallOutcome& Outcome, const FOrlixAIAgentConfig& RunConfig)
{
	const FModelServiceNames Service = NameModelService(RunConfig);
	// Status 401 or 403, or an error type such as "authentication_error", counts as a refusal, and
	// only for a model whose name contains "codex". A 429 from the same model gets the general
	// text.
	const bool bCodexAuthRefusal = RunConfig.Model.Contains(TEXT("codex"))
		&& (Outcome.HttpStatus == 401 || Outcome.HttpStatus == 403 || Outcome.ErrorType.Contains(TEXT("auth")));
	if (!bCodexAuthRefusal)
	{
		return BuildUserFacingError(Outcome, Service);
	}
	FUserFacingError Error;
	// Replaces the service's own message, so Outcome.ErrorMessage is not shown in this case.
	Error.Message = TEXT("Codex Proxy rejected the request. Check that ORLIXAI_CODEX_PROXY_URL points to the proxy and ORLIXAI_CODEX_PROXY_KEY matches the proxy dashboard key.");
	Error.Suggestions = {TEXT("Use the Codex Proxy dashboard key, usually vqj"), TEXT("Do not enter a random OpenAI key"),
		TEXT("Fully restart Unreal Editor and the Epic Games Launcher after changing environment variables")};
	return Error;
}
