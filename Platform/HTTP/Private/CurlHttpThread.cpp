/*
 * Runs the transfers of all started requests on one worker thread around a libcurl multi handle.
 * Callers only append to Pending or Cancels under QueueLock and wake the worker; the worker takes
 * both lists, moves requests into Active, drives libcurl and finishes what is done. Finishing
 * records the outcome first and then runs the completion on the worker or posts it to the game
 * thread. Start must come before requests are added, and Stop joins the worker before it touches
 * Active.
 */
#include "CurlHttpThread.h"

#include "Async/Async.h"
#include "CurlHttpRequest.h"
#include "HttpLog.h"

FCurlHttpThread::FCurlHttpThread() = default;

FCurlHttpThread::~FCurlHttpThread()
{
	Stop();
}

void FCurlHttpThread::Start()
{
	// Both must exist before the worker starts, since Run uses the multi handle at once and
	// completions copy the token.
	MultiHandle = curl_multi_init();
	AliveToken = MakeShared<std::atomic<bool>, ESPMode::ThreadSafe>(true);
	Worker = std::thread([this]() { Run(); });
}

void FCurlHttpThread::Stop()
{
	// A thread never started, or already stopped, has nothing to join, so a repeated Stop (the
	// destructor calls it too) does nothing.
	if (!Worker.joinable())
	{
		return;
	}
	// Set before the wake-up, so that the worker leaves its loop when the poll returns instead of
	// polling again.
	bStopping = true;
	AliveToken->store(false);
	curl_multi_wakeup(MultiHandle);
	Worker.join();
	// What is still outstanding ends as cancelled; shutting down runs no completion.
	{
		std::lock_guard<std::mutex> Guard(QueueLock);
		for (const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request : Pending)
		{
			Request->FinishOnHttpThread(CURLE_ABORTED_BY_CALLBACK, EHttpFailureReason::Cancelled);
		}
		Pending.clear();
		Cancels.clear();
	}
	// Active needs no lock here because its only other user, the worker, has been joined.
	for (const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request : Active)
	{
		curl_multi_remove_handle(MultiHandle, Request->GetEasyHandle());
		Request->FinishOnHttpThread(CURLE_ABORTED_BY_CALLBACK, EHttpFailureReason::Cancelled);
	}
	Active.clear();
	curl_multi_cleanup(MultiHandle);
	MultiHandle = nullptr;
}

bool FCurlHttpThread::AddRequest(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request)
{
	{
		// bStopping is read under the lock that Stop takes for its last drain: a request is either
		// refused here or found in Pending there.
		std::lock_guard<std::mutex> Guard(QueueLock);
		if (bStopping)
		{
			return false;
		}
		Pending.push_back(Request);
	}
	curl_multi_wakeup(MultiHandle);
	return true;
}

void FCurlHttpThread::CancelRequest(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request)
{
	{
		std::lock_guard<std::mutex> Guard(QueueLock);
		Cancels.push_back(Request);
	}
	curl_multi_wakeup(MultiHandle);
}

void FCurlHttpThread::TakeQueuedWork()
{
	std::vector<TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>> NewRequests;
	std::vector<TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>> NewCancels;
	{
		std::lock_guard<std::mutex> Guard(QueueLock);
		// Swapping keeps the lock short and lets Finish run without it; a completion run on this
		// thread that queued another request would otherwise lock the mutex twice.
		NewRequests.swap(Pending);
		NewCancels.swap(Cancels);
	}
	for (const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request : NewRequests)
	{
		if (Request->IsRefusedHost())
		{
			Finish(Request, CURLE_COULDNT_CONNECT, EHttpFailureReason::ConnectionError);
		}
		else
		{
			curl_multi_add_handle(MultiHandle, Request->GetEasyHandle());
			Active.push_back(Request);
		}
	}
	// Cancels come after the new requests, so one started and cancelled between two passes is
	// already in Active. A request that has finished is not found, and its cancel is dropped.
	for (const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request : NewCancels)
	{
		for (auto It = Active.begin(); It != Active.end(); ++It)
		{
			if (*It == Request)
			{
				curl_multi_remove_handle(MultiHandle, Request->GetEasyHandle());
				Active.erase(It);
				Finish(Request, CURLE_ABORTED_BY_CALLBACK, EHttpFailureReason::Cancelled);
				break;
			}
		}
	}
}

void FCurlHttpThread::Run()
{
	while (!bStopping)
	{
		TakeQueuedWork();
		int Running = 0;
		curl_multi_perform(MultiHandle, &Running);
		int Queued = 0;
		while (CURLMsg* Message = curl_multi_info_read(MultiHandle, &Queued))
		{
			if (Message->msg != CURLMSG_DONE)
			{
				continue;
			}
			for (auto It = Active.begin(); It != Active.end(); ++It)
			{
				if ((*It)->GetEasyHandle() == Message->easy_handle)
				{
					// The request and result are copied first: erasing destroys the element It
					// points to, and libcurl's message does not outlive removing the handle.
					const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Request = *It;
					const CURLcode Result = Message->data.result;
					curl_multi_remove_handle(MultiHandle, Request->GetEasyHandle());
					Active.erase(It);
					Finish(Request, Result, EHttpFailureReason::ConnectionError);
					break;
				}
			}
		}
		if (!bStopping)
		{
			// Waits for socket activity for at most a second; curl_multi_wakeup ends the wait
			// early when work is queued.
			curl_multi_poll(MultiHandle, nullptr, 0, 1000, nullptr);
		}
	}
}

void FCurlHttpThread::Finish(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request, CURLcode Result, EHttpFailureReason ReasonOnFailure)
{
	Request->FinishOnHttpThread(Result, ReasonOnFailure);
	Complete(Request);
}

void FCurlHttpThread::Complete(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request)
{
	if (Request->GetDelegateThreadPolicy() == EHttpRequestDelegateThreadPolicy::CompleteOnHttpThread)
	{
		Request->RunCompletion();
		return;
	}
	TWeakPtr<std::atomic<bool>, ESPMode::ThreadSafe> WeakAlive = AliveToken;
	// The capture keeps the request alive until the game thread runs the task; the weak token lets
	// the task see that Stop came first.
	AsyncTask(ENamedThreads::GameThread, [Request, WeakAlive]() {
		const TSharedPtr<std::atomic<bool>, ESPMode::ThreadSafe> Alive = WeakAlive.Pin();
		if (Alive && Alive->load())
		{
			Request->RunCompletion();
		}
	});
}
