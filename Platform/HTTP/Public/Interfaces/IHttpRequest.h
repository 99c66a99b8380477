#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Interfaces/IHttpBase.h"
#include "Misc/Optional.h"
#include "Templates/SharedPointer.h"

class IHttpRequest;
class IHttpResponse;

using FHttpRequestPtr = TSharedPtr<IHttpRequest, ESPMode::ThreadSafe>;
using FHttpResponsePtr = TSharedPtr<IHttpResponse, ESPMode::ThreadSafe>;
using FHttpRequestRef = TSharedRef<IHttpRequest, ESPMode::ThreadSafe>;

namespace EHttpRequestStatus
{
	enum Type : uint8
	{
		NotStarted,
		Processing,
		Failed,
		Succeeded,
	};
}

/** Why a request ended without a complete response. */
enum class EHttpFailureReason : uint8
{
	None,
	ConnectionError,
	Cancelled,
	TimedOut,
	Other,
};

/** Where completion delegates run: on the game thread (its next pump) or at once on the HTTP thread. */
enum class EHttpRequestDelegateThreadPolicy : uint8
{
	CompleteOnGameThread = 0,
	CompleteOnHttpThread,
};

/** Called once when a request ends; the response is null unless a complete response arrived. */
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/, bool /*bConnectedSuccessfully*/);

/** An HTTP request made by FHttpModule::CreateRequest; set it up, bind the completion, then ProcessRequest. */
class IHttpRequest : public IHttpBase, public TSharedFromThis<IHttpRequest, ESPMode::ThreadSafe>
{
public:
	virtual const FString& GetVerb() const = 0;
	virtual void SetVerb(const FString& Verb) = 0;
	virtual void SetURL(const FString& URL) = 0;
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	/** Sets the body to the UTF-8 bytes of the text. */
	virtual void SetContentAsString(const FString& ContentString) = 0;
	/** Sets a header; a value holding CR, LF or NUL is refused with a warning and never sent. */
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	/** Total time allowed for the request, in seconds. */
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	virtual void ClearTimeout() = 0;
	virtual TOptional<float> GetTimeout() const = 0;

	/** Starts the request; false (and no completion) when it cannot start: no URL, a bad URL, or already started. */
	virtual bool ProcessRequest() = 0;
	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	/** Ends a started request; its completion runs with bConnectedSuccessfully false and reason Cancelled. */
	virtual void CancelRequest() = 0;

	virtual EHttpRequestStatus::Type GetStatus() const = 0;
	virtual EHttpFailureReason GetFailureReason() const = 0;
	virtual const FHttpResponsePtr GetResponse() const = 0;
	virtual float GetElapsedTime() const = 0;
	virtual void SetDelegateThreadPolicy(EHttpRequestDelegateThreadPolicy InThreadPolicy) = 0;
	virtual EHttpRequestDelegateThreadPolicy GetDelegateThreadPolicy() const = 0;
};
