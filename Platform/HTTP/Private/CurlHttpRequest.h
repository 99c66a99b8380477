#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include <atomic>
#include <curl/curl.h>

class FCurlHttpThread;

/** A complete response as received. */
class FCurlHttpResponse final : public IHttpResponse
{
public:
	FString URL;
	int32 ResponseCode = 0;
	TArray<FString> Headers;
	TArray<uint8> Content;

	const FString& GetURL() const override { return URL; }
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override { return Headers; }
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }
	const TArray<uint8>& GetContent() const override { return Content; }
	int32 GetResponseCode() const override { return ResponseCode; }
	FString GetContentAsString() const override;
};

/**
 * A request run by the HTTP thread through a libcurl easy handle. The set-up calls belong to the thread that
 * made the request and must come before ProcessRequest; afterwards only the HTTP thread touches the handle.
 */
class FCurlHttpRequest final : public IHttpRequest
{
public:
	FCurlHttpRequest(TWeakPtr<FCurlHttpThread> InThread, float InConnectionTimeout);
	~FCurlHttpRequest() override;

	const FString& GetURL() const override { return URL; }
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	uint64 GetContentLength() const override { return static_cast<uint64>(Payload.Num()); }
	const TArray<uint8>& GetContent() const override { return Payload; }

	const FString& GetVerb() const override { return Verb; }
	void SetVerb(const FString& InVerb) override { Verb = InVerb.ToUpper(); }
	void SetURL(const FString& InURL) override { URL = InURL; }
	void SetContent(const TArray<uint8>& ContentPayload) override { Payload = ContentPayload; }
	void SetContentAsString(const FString& ContentString) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void SetTimeout(float InTimeoutSecs) override { Timeout = InTimeoutSecs; }
	void ClearTimeout() override { Timeout.Reset(); }
	TOptional<float> GetTimeout() const override { return Timeout; }

	bool ProcessRequest() override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	void CancelRequest() override;

	EHttpRequestStatus::Type GetStatus() const override { return Status.load(); }
	EHttpFailureReason GetFailureReason() const override { return FailureReason.load(); }
	const FHttpResponsePtr GetResponse() const override { return Response; }
	float GetElapsedTime() const override;
	void SetDelegateThreadPolicy(EHttpRequestDelegateThreadPolicy InThreadPolicy) override { DelegateThreadPolicy = InThreadPolicy; }
	EHttpRequestDelegateThreadPolicy GetDelegateThreadPolicy() const override { return DelegateThreadPolicy; }

	/** HTTP thread: the easy handle, set up for this request; null when it could not be made. */
	CURL* GetEasyHandle() const { return EasyHandle; }
	/** HTTP thread: records the outcome; the caller then runs or posts the completion. */
	void FinishOnHttpThread(CURLcode Result, EHttpFailureReason ReasonOnFailure);
	/** Runs the completion delegate (once). */
	void RunCompletion();
	/** True when the address may not be reached under the loopback-only switch (logged as an error). */
	bool IsRefusedHost() const { return bRefusedHost; }

private:
	bool SetUpEasyHandle();
	static size_t ReceiveBody(char* Data, size_t Size, size_t Count, void* UserData);
	static size_t ReceiveHeader(char* Data, size_t Size, size_t Count, void* UserData);

	TWeakPtr<FCurlHttpThread> Thread;
	float ConnectionTimeout;
	FString Verb = TEXT("GET");
	FString URL;
	/** Header names and values in the order first set. */
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Payload;
	TOptional<float> Timeout;
	FHttpRequestCompleteDelegate CompleteDelegate;
	EHttpRequestDelegateThreadPolicy DelegateThreadPolicy = EHttpRequestDelegateThreadPolicy::CompleteOnGameThread;

	std::atomic<EHttpRequestStatus::Type> Status{EHttpRequestStatus::NotStarted};
	std::atomic<EHttpFailureReason> FailureReason{EHttpFailureReason::None};
	std::atomic<bool> bCompletionRan{false};
	double StartSeconds = 0.0;
	std::atomic<double> EndSeconds{0.0};
	bool bRefusedHost = false;

	CURL* EasyHandle = nullptr;
	curl_slist* HeaderList = nullptr;
	TSharedPtr<FCurlHttpResponse, ESPMode::ThreadSafe> Received;
	FHttpResponsePtr Response;
};
