#pragma once

#include "CoreMinimal.h"
#include "HttpConnection.h"
#include "HttpRequestGate.h"
#include "HttpRouter.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

/**
 * The I/O thread of one listener: one epoll loop over the listening socket and every connection, all
 * non-blocking; a connection is registered once, edge-triggered, so that a request costs no epoll call. It reads
 * and frames requests, posts the ones completed in a pass to the game thread in one task (where the router runs
 * their handlers) and writes the responses the game thread hands back through the gate. A connection that
 * waits costs a descriptor and a few buffers, never a thread, so slow or idle clients cannot hold up others.
 */
class FHttpConnectionLoop
{
public:
	// Past this, or when descriptors run out, the connection idle or waiting for a head the longest is closed
	// to make room for a new one.
	static constexpr int32 MaxConnections = 1024;

	FHttpConnectionLoop(int InListenSocket, const TSharedRef<FHttpRouter>& InRouter, const TSharedRef<FHttpRequestGate>& InGate);
	~FHttpConnectionLoop();

	FHttpConnectionLoop(const FHttpConnectionLoop&) = delete;
	FHttpConnectionLoop& operator=(const FHttpConnectionLoop&) = delete;

	/** Serves until the gate stops; then answers 503 to what waits for the game thread and returns. */
	void Run();

private:
	using FClock = FHttpConnection::FClock;

	static constexpr uint64 ListenerId = 0;
	static constexpr uint64 WakeId = 1;
	static constexpr int32 SweepIntervalMs = 100;
	static constexpr int32 StopDrainMs = 1000;
	// Written responses up to this body size go back to the game thread to be freed there.
	static constexpr int32 MaxReturnedBodyBytes = 4 * 1024;

	void AcceptConnections(FClock::time_point Now);
	using FReadyRequest = FHttpRequestGate::FRoutedRequest;

	void OnConnectionEvent(FHttpConnection& Connection, uint32 Events, FClock::time_point Now);
	/** After a step: reads and writes what is due, takes a ready request, and drops the connection once closed. */
	void Settle(FHttpConnection& Connection, FClock::time_point Now);
	/** Takes the connection's ready request for the game thread; PostReady hands over all taken in one pass. */
	void Dispatch(FHttpConnection& Connection);
	void PostReady();
	/** Game thread: runs the request's route handler and hands its answer to the gate. */
	static void RouteRequest(const FHttpRouter& TargetRouter, const TSharedRef<FHttpRequestGate>& RequestGate, uint64 Id, const FHttpServerRequest& Request);
	void DeliverCompleted(FClock::time_point Now);
	void CloseExpired(FClock::time_point Now);
	bool CloseOldestWaitingForHead();
	void SetAccepting(bool bAccept, FClock::time_point Now);
	void Watch(int Socket, uint64 Id, uint32 Events, int Operation);
	void FinishOnStop();

	const int ListenSocket;
	const int EpollFd;
	TSharedRef<FHttpRouter> Router;
	TSharedRef<FHttpRequestGate> Gate;
	std::unordered_map<uint64, std::unique_ptr<FHttpConnection>> Connections;
	std::vector<FReadyRequest> Ready;
	// The requests the game thread has routed, handed back to be freed here; the list's memory serves the next Ready.
	std::vector<FReadyRequest> Retired;
	// The responses being delivered; its memory is swapped back and forth with the gate's list.
	std::vector<FHttpRequestGate::FCompletedResponse> Delivering;
	uint64 NextConnectionId = WakeId + 1;
	bool bAccepting = true;
	FClock::time_point AcceptResumeTime;
	FClock::time_point LastSweep;
};
