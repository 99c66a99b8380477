#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Modules/ModuleInterface.h"

class FCurlHttpThread;

/**
 * The HTTP client: makes requests that one HTTP thread runs on libcurl, with certificates checked.
 * Shutting the module down cancels every outstanding request without running its completion.
 */
class FHttpModule : public IModuleInterface
{
public:
	HTTP_API FHttpModule();
	HTTP_API ~FHttpModule() override;

	/** Loads the module on first use. */
	HTTP_API static FHttpModule& Get();
	static bool IsAvailable();

	HTTP_API virtual TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();

	/** Test hook: the delivery policy new requests start with (game thread unless changed). */
	void SetDefaultDelegateThreadPolicyForTesting(EHttpRequestDelegateThreadPolicy Policy) { DefaultDelegateThreadPolicy = Policy; }

	/** Seconds allowed to connect; no total time-out unless a request sets one. */
	float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }

	HTTP_API void StartupModule() override;
	HTTP_API void ShutdownModule() override;

private:
	TSharedPtr<FCurlHttpThread> HttpThread;
	float HttpConnectionTimeout = 60.0f;
	EHttpRequestDelegateThreadPolicy DefaultDelegateThreadPolicy = EHttpRequestDelegateThreadPolicy::CompleteOnGameThread;
};
