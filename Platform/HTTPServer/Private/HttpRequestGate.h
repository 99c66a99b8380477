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

	/** Game thread: hands the response of a connection's request to the I/O thread; dropped once stopping. */
	void Complete(uint64 ConnectionId, TUniquePtr<FHttpServerResponse> Response);

	/** I/O thread: the responses completed since the last call, in order. */
	std::vector<FCompletedResponse> TakeCompleted();

private:
	void Wake();

	const int WakeFd;
	std::atomic<bool> bStopping{false};
	std::mutex Mutex;
	std::vector<FCompletedResponse> Completed;
};
