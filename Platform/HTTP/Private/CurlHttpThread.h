#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include <atomic>
#include <curl/curl.h>
#include <mutex>
#include <thread>
#include <vector>

class FCurlHttpRequest;

/**
 * The HTTP thread: one libcurl multi handle that runs every started request. Completions run here or are
 * posted to the game thread; posted ones do nothing once the thread has been stopped.
 */
class FCurlHttpThread : public TSharedFromThis<FCurlHttpThread, ESPMode::ThreadSafe>
{
public:
	FCurlHttpThread();
	~FCurlHttpThread();

	void Start();
	/** Ends every outstanding request without running its completion, then joins the thread. */
	void Stop();

	/** False once stopping has begun. */
	bool AddRequest(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request);
	void CancelRequest(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request);

private:
	void Run();
	void TakeQueuedWork();
	void Finish(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request, CURLcode Result, EHttpFailureReason ReasonOnFailure);
	void Complete(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request);

	CURLM* MultiHandle = nullptr;
	std::thread Worker;
	std::mutex QueueLock;
	std::vector<TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>> Pending;
	std::vector<TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>> Cancels;
	/** HTTP thread only: the requests whose handles are in the multi handle. */
	std::vector<TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>> Active;
	std::atomic<bool> bStopping{false};
	/** Held weakly by completions posted to the game thread; reset when the thread stops. */
	TSharedPtr<std::atomic<bool>, ESPMode::ThreadSafe> AliveToken;
};
