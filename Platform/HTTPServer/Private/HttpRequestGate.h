#pragma once

#include "CoreMinimal.h"
#include "HttpServerRequest.h"
#include "HttpServerResponse.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

/**
 * What a listener's I/O thread and its game-thread tasks share: the stopping flag, the responses the game
 * thread has finished (by connection id), and an event descriptor that wakes the I/O thread for either. Memory
 * goes back to the thread that allocated it: the routed requests to the I/O thread, the written responses to the
 * game thread, each freed there (the allocator frees a block fastest on the thread that made it).
 */
class FHttpRequestGate
{
public:
	using FCompletedResponse = std::pair<uint64, TUniquePtr<FHttpServerResponse>>;

	/**
	 * A framed request and the connection it came on. Its move is declared noexcept, as the engine's containers do
	 * not declare theirs: otherwise a growing list of them copies every request (path, header map) it holds. Copying
	 * is left undeclared, so nothing copies one by mistake.
	 */
	struct FRoutedRequest
	{
		uint64 ConnectionId = 0;
		FHttpServerRequest Request;

		FRoutedRequest() = default;
		FRoutedRequest(FRoutedRequest&&) noexcept = default;
		FRoutedRequest& operator=(FRoutedRequest&&) noexcept = default;
	};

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

	/** Game thread, after a batch is routed: hands its requests back to the I/O thread, which made them; Requests is left empty. */
	void RetireRequests(std::vector<FRoutedRequest>& Requests);

	/**
	 * I/O thread: swaps the responses completed since the last call, in order, into OutCompleted, and the requests
	 * retired since, into OutRetired; both must be empty. Their memory serves the lists to come.
	 */
	void TakeCompleted(std::vector<FCompletedResponse>& OutCompleted, std::vector<FRoutedRequest>& OutRetired);

	/** I/O thread: hands responses that are written back to the game thread, which made them; InSpent is left empty. */
	void ReturnSpent(std::vector<FCompletedResponse>& InSpent);

	/** Game thread: swaps the responses handed back since the last call into OutSpent, which must be empty. */
	void TakeSpent(std::vector<FCompletedResponse>& OutSpent);

private:
	void Wake();
	/** Moves every entry of From onto the end of To (a swap when To is empty); From is left empty. */
	template <typename ListType>
	static void MoveAppend(ListType& To, ListType& From);

	const int WakeFd;
	std::atomic<bool> bStopping{false};
	std::mutex Mutex;
	// The I/O thread is woken when a response is added, or a hold ends on a list that is not empty, unless a wake was
	// given since it last took the list: it always takes the whole list, so those responses ride on that wake.
	std::vector<FCompletedResponse> Completed;
	std::vector<FRoutedRequest> Retired;
	std::vector<FCompletedResponse> Spent;
	int32 HoldCount = 0;
	bool bWakeGiven = false;
};
