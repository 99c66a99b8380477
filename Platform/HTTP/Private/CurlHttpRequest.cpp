/*
 * Runs an HTTP request through a libcurl easy handle and collects its reply. ProcessRequest checks
 * the address, fills the handle, marks the request Processing and passes it to the HTTP thread,
 * which it holds weakly. libcurl feeds the reply to ReceiveHeader and ReceiveBody, which fill
 * Received; FinishOnHttpThread then publishes that as Response or records the failure, and
 * RunCompletion calls the delegate. The URL, verb, headers and payload go into the handle during
 * ProcessRequest, so they must be set before it.
 */
#include "CurlHttpRequest.h"

#include "CurlHttpThread.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "HttpLog.h"

namespace
{
	// CR or LF would end the header line early and turn the rest into another header; NUL would
	// cut the string libcurl receives.
	bool HeaderValueIsUnsafe(const FString& Value)
	{
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			const TCHAR Char = Value[Index];
			if (Char == TEXT('\r') || Char == TEXT('\n') || Char == TEXT('\0'))
			{
				return true;
			}
		}
		return false;
	}

	/** Under the test switch ORLIX_HTTP_LOOPBACK_ONLY only 127.0.0.0/8, ::1 and localhost may be reached. */
	bool IsLoopbackOnly()
	{
		const FString Switch = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_HTTP_LOOPBACK_ONLY"));
		return !Switch.IsEmpty() && Switch != TEXT("0");
	}

	bool IsLoopbackHostName(const std::string& Host)
	{
		if (Host == "localhost" || Host == "[::1]" || Host == "::1")
		{
			return true;
		}
		return Host.rfind("127.", 0) == 0 && Host.find_first_not_of("0123456789.") == std::string::npos;
	}

	/** The lower-case host of an http or https address; false when libcurl cannot read it as one. */
	bool ParseHttpHost(const FString& URL, std::string& OutHost)
	{
		CURLU* Parsed = curl_url();
		bool bOk = curl_url_set(Parsed, CURLUPART_URL, TCHAR_TO_UTF8(*URL), 0) == CURLUE_OK;
		// Both start null so that curl_free below is harmless when parsing stops before either is
		// filled.
		char* Scheme = nullptr;
		char* Host = nullptr;
		bOk = bOk && curl_url_get(Parsed, CURLUPART_SCHEME, &Scheme, 0) == CURLUE_OK && curl_url_get(Parsed, CURLUPART_HOST, &Host, 0) == CURLUE_OK;
		if (bOk)
		{
			const std::string SchemeText(Scheme);
			bOk = SchemeText == "http" || SchemeText == "https";
			OutHost = Host;
			for (char& Char : OutHost)
			{
				Char = static_cast<char>(std::tolower(static_cast<unsigned char>(Char)));
			}
		}
		curl_free(Scheme);
		curl_free(Host);
		curl_url_cleanup(Parsed);
		return bOk;
	}
}

FString FCurlHttpResponse::GetHeader(const FString& HeaderName) const
{
	// The colon belongs to the prefix so that asking for Content does not match a Content-Type
	// line. The first matching line wins.
	const FString Prefix = HeaderName + TEXT(":");
	for (const FString& Line : Headers)
	{
		if (Line.StartsWith(Prefix, ESearchCase::IgnoreCase))
		{
			return Line.RightChop(Prefix.Len()).TrimStartAndEnd();
		}
	}
	return FString();
}

FString FCurlHttpResponse::GetContentAsString() const
{
	// The body has no terminating NUL, so its length is passed along.
	const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num());
	return FString(Text.Length(), Text.Get());
}

FCurlHttpRequest::FCurlHttpRequest(TWeakPtr<FCurlHttpThread> InThread, float InConnectionTimeout)
	: Thread(MoveTemp(InThread))
	, ConnectionTimeout(InConnectionTimeout)
{
}

FCurlHttpRequest::~FCurlHttpRequest()
{
	if (EasyHandle)
	{
		// The handle goes first because it still points at HeaderList.
		curl_easy_cleanup(EasyHandle);
	}
	curl_slist_free_all(HeaderList);
}

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
	for (const TPair<FString, FString>& Header : Headers)
	{
		if (Header.Key.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			return Header.Value;
		}
	}
	return FString();
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
	TArray<FString> Lines;
	for (const TPair<FString, FString>& Header : Headers)
	{
		Lines.Add(Header.Key + TEXT(": ") + Header.Value);
	}
	return Lines;
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	const FTCHARToUTF8 Utf8(*ContentString, ContentString.Len());
	Payload.SetNum(Utf8.Length());
	if (Utf8.Length() > 0)
	{
		FMemory::Memcpy(Payload.GetData(), Utf8.Get(), Utf8.Length());
	}
}

void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	if (HeaderName.IsEmpty() || HeaderValueIsUnsafe(HeaderName) || HeaderName.Contains(TEXT(":")) || HeaderValueIsUnsafe(HeaderValue))
	{
		UE_LOG(LogHttp, Warning, TEXT("Header %s refused: a header name or value may not hold CR, LF or NUL."), *HeaderName.ReplaceCharWithEscapedChar());
		return;
	}
	// Names match without regard to case and a repeated name replaces the value in place, so each
	// header is held once.
	for (TPair<FString, FString>& Header : Headers)
	{
		if (Header.Key.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			Header.Value = HeaderValue;
			return;
		}
	}
	Headers.Add({HeaderName, HeaderValue});
}

bool FCurlHttpRequest::ProcessRequest()
{
	const TSharedPtr<FCurlHttpThread> HttpThread = Thread.Pin();
	std::string Host;
	if (!HttpThread || Status.load() == EHttpRequestStatus::Processing || URL.IsEmpty() || !ParseHttpHost(URL, Host))
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest failed: cannot start a request to '%s'."), *URL);
		return false;
	}
	if (IsLoopbackOnly() && !IsLoopbackHostName(Host))
	{
		UE_LOG(LogHttp, Error, TEXT("Request to %s refused: only loopback hosts may be reached while ORLIX_HTTP_LOOPBACK_ONLY is set."), *URL);
		// A refused host does not fail here: the request skips the libcurl setup but still goes to
		// the HTTP thread.
		bRefusedHost = true;
	}
	if (!bRefusedHost && !SetUpEasyHandle())
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest failed: libcurl could not set up the request to '%s'."), *URL);
		return false;
	}
	Response.Reset();
	bCompletionRan = false;
	FailureReason = EHttpFailureReason::None;
	StartSeconds = FPlatformTime::Seconds();
	EndSeconds = 0.0;
	// Set before AddRequest, since the HTTP thread may finish the request before that call returns
	// and its final status must not be overwritten.
	Status = EHttpRequestStatus::Processing;
	if (!HttpThread->AddRequest(StaticCastSharedRef<FCurlHttpRequest>(AsShared())))
	{
		// Left at Processing, the request could not be started again.
		Status = EHttpRequestStatus::NotStarted;
		return false;
	}
	return true;
}

void FCurlHttpRequest::CancelRequest()
{
	if (const TSharedPtr<FCurlHttpThread> HttpThread = Thread.Pin(); HttpThread && Status.load() == EHttpRequestStatus::Processing)
	{
		HttpThread->CancelRequest(StaticCastSharedRef<FCurlHttpRequest>(AsShared()));
	}
}

float FCurlHttpRequest::GetElapsedTime() const
{
	if (StartSeconds == 0.0)
	{
		return 0.0f;
	}
	// Time runs on while EndSeconds is 0 and freezes once it is set: a start at 100.0 and an end
	// at 102.5 give 2.5.
	const double End = EndSeconds.load();
	return static_cast<float>((End > 0.0 ? End : FPlatformTime::Seconds()) - StartSeconds);
}

bool FCurlHttpRequest::SetUpEasyHandle()
{
	if (EasyHandle)
	{
		// Clears every option of the previous run, including its pointer to HeaderList, which is
		// why the list is freed only afterwards.
		curl_easy_reset(EasyHandle);
	}
	else if (!(EasyHandle = curl_easy_init()))
	{
		return false;
	}
	curl_slist_free_all(HeaderList);
	HeaderList = nullptr;
	// Each run fills a new object, so a response handed out earlier is not changed.
	Received = MakeShared<FCurlHttpResponse, ESPMode::ThreadSafe>();
	Received->URL = URL;

	bool bOk = curl_easy_setopt(EasyHandle, CURLOPT_URL, TCHAR_TO_UTF8(*URL)) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
	// Keeps libcurl from using signals for timeouts, which does not suit a process with several
	// threads.
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
	// libcurl takes milliseconds: 2.5 seconds become 2500.
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectionTimeout * 1000.0f)) == CURLE_OK;
	if (Timeout.IsSet())
	{
		bOk &= curl_easy_setopt(EasyHandle, CURLOPT_TIMEOUT_MS, static_cast<long>(Timeout.GetValue() * 1000.0f)) == CURLE_OK;
	}
	if (Verb == TEXT("GET"))
	{
		bOk &= curl_easy_setopt(EasyHandle, CURLOPT_HTTPGET, 1L) == CURLE_OK;
	}
	else if (Verb == TEXT("HEAD"))
	{
		bOk &= curl_easy_setopt(EasyHandle, CURLOPT_NOBODY, 1L) == CURLE_OK;
	}
	else
	{
		// Every other verb sends the payload, empty or not, with its length.
		bOk &= curl_easy_setopt(EasyHandle, CURLOPT_POST, 1L) == CURLE_OK;
		bOk &= curl_easy_setopt(EasyHandle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Payload.Num())) == CURLE_OK;
		// libcurl keeps this pointer without copying, so Payload must not change until the
		// transfer ends. An empty body passes "" because a null pointer would make libcurl ask a
		// read callback for the data.
		bOk &= curl_easy_setopt(EasyHandle, CURLOPT_POSTFIELDS, Payload.Num() > 0 ? reinterpret_cast<const char*>(Payload.GetData()) : "") == CURLE_OK;
		if (Verb != TEXT("POST"))
		{
			// Replaces only the verb on the request line; the body is still sent as for POST.
			bOk &= curl_easy_setopt(EasyHandle, CURLOPT_CUSTOMREQUEST, TCHAR_TO_UTF8(*Verb)) == CURLE_OK;
		}
	}
	for (const TPair<FString, FString>& Header : Headers)
	{
		// libcurl's form for a header with an empty value is "Name;", whereas "Name:" removes the
		// header.
		const FString Line = Header.Value.IsEmpty() ? Header.Key + TEXT(";") : Header.Key + TEXT(": ") + Header.Value;
		HeaderList = curl_slist_append(HeaderList, TCHAR_TO_UTF8(*Line));
	}
	// libcurl adds headers of its own that the caller did not set; only the caller's are sent.
	for (const TCHAR* Implicit : {TEXT("Accept"), TEXT("Content-Type"), TEXT("Expect")})
	{
		if (GetHeader(Implicit).IsEmpty())
		{
			HeaderList = curl_slist_append(HeaderList, TCHAR_TO_UTF8(*(FString(Implicit) + TEXT(":"))));
		}
	}
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_HTTPHEADER, HeaderList) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_WRITEFUNCTION, &FCurlHttpRequest::ReceiveBody) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_WRITEDATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_HEADERFUNCTION, &FCurlHttpRequest::ReceiveHeader) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_HEADERDATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(EasyHandle, CURLOPT_PRIVATE, this) == CURLE_OK;
	return bOk;
}

size_t FCurlHttpRequest::ReceiveBody(char* Data, size_t Size, size_t Count, void* UserData)
{
	FCurlHttpRequest* Request = static_cast<FCurlHttpRequest*>(UserData);
	const size_t Bytes = Size * Count;
	Request->Received->Content.Append(reinterpret_cast<const uint8*>(Data), static_cast<int32>(Bytes));
	// Any other count would make libcurl abort the transfer.
	return Bytes;
}

size_t FCurlHttpRequest::ReceiveHeader(char* Data, size_t Size, size_t Count, void* UserData)
{
	FCurlHttpRequest* Request = static_cast<FCurlHttpRequest*>(UserData);
	const size_t Bytes = Size * Count;
	FString Line(FUTF8ToTCHAR(Data, static_cast<int32>(Bytes)).Get());
	Line.TrimStartAndEndInline();
	if (Line.StartsWith(TEXT("HTTP/")))
	{
		// A new status line (after an interim 1xx response) starts the headers afresh.
		Request->Received->Headers.Reset();
	}
	else if (!Line.IsEmpty())
	{
		Request->Received->Headers.Add(Line);
	}
	return Bytes;
}

void FCurlHttpRequest::FinishOnHttpThread(CURLcode Result, EHttpFailureReason ReasonOnFailure)
{
	EndSeconds = FPlatformTime::Seconds();
	// CURLE_OK means that a reply arrived, whatever its code: a 404 also ends as Succeeded.
	if (Result == CURLE_OK)
	{
		long Code = 0;
		curl_easy_getinfo(EasyHandle, CURLINFO_RESPONSE_CODE, &Code);
		Received->ResponseCode = static_cast<int32>(Code);
		// Stored before Status changes, so that whoever sees Succeeded finds the response in
		// place.
		Response = Received;
		Status = EHttpRequestStatus::Succeeded;
		return;
	}
	if (!bRefusedHost && ReasonOnFailure != EHttpFailureReason::Cancelled)
	{
		UE_LOG(LogHttp, Warning, TEXT("Request to %s failed: %s"), *URL, UTF8_TO_TCHAR(curl_easy_strerror(Result)));
	}
	// A libcurl timeout takes precedence over the reason passed in.
	FailureReason = Result == CURLE_OPERATION_TIMEDOUT ? EHttpFailureReason::TimedOut : ReasonOnFailure;
	Status = EHttpRequestStatus::Failed;
}

void FCurlHttpRequest::RunCompletion()
{
	// The atomic exchange lets only the first caller through, so the delegate runs at most once
	// until ProcessRequest clears the flag.
	if (bCompletionRan.exchange(true))
	{
		return;
	}
	CompleteDelegate.ExecuteIfBound(AsShared(), Response, Status.load() == EHttpRequestStatus::Succeeded);
}
