#pragma once

#include "CoreMinimal.h"
#include "HttpServerResponse.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

/**
 * What a listener's I/O thread and its game-thread tasks share: the stopping flag, the responses the game
 * thread has finished (by connection id), and an event descriptor that wakes the I/O thread for either.
 */
class FHttpRequestGate
{
public:
	using FCompletedResponse = std::pair<uint64, TUniquePtr<FHttpServerResponse>>;

	FHttpRequestGate();
	~FHttpRequestGate();

	int GetWakeFd() const { return WakeFd; }
	bool IsStopping() const { return bStopping.load(); }

	/** Any thread: from now on responses are dropped, and the I/O thread wakes to answer what waits with 503. */
	void Stop();

	/** Any thread: hands the response of a connection's request to the I/O thread; dropped once stopping. */
	void Complete(uint64 ConnectionId, TUniquePtr<FHttpServerResponse> Response);

	/**
	 * Game thread, around a batch of handlers: responses completed in between wake the I/O thread once, when the
	 * last hold is released, instead of once each.
	 */
	void HoldWakes();
	void ReleaseWakes();

	/**
	 * I/O thread: swaps the responses completed since the last call, in order, into OutCompleted, which must be empty;
	 * its memory serves the responses to come.
	 */
	void TakeCompleted(std::vector<FCompletedResponse>& OutCompleted);

private:
	void Wake();

	const int WakeFd;
	std::atomic<bool> bStopping{false};
	std::mutex Mutex;
	// The I/O thread is woken when a response is added, or a hold ends on a list that is not empty, unless a wake was
	// given since it last took the list: it always takes the whole list, so those responses ride on that wake.
	std::vector<FCompletedResponse> Completed;
	int32 HoldCount = 0;
	bool bWakeGiven = false;
};
