#pragma once

#include "CoreMinimal.h"
#include "HttpConnection.h"
#include "HttpRequestGate.h"
#include "HttpRouter.h"

#include <memory>
#include <unordered_map>

/**
 * The I/O thread of one listener: one epoll loop over the listening socket and every connection, all
 * non-blocking. It reads and frames requests, posts each complete one to the game thread (where the router
 * runs its handler) and writes the response the game thread hands back through the gate. A connection that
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

	void AcceptConnections(FClock::time_point Now);
	void OnConnectionEvent(FHttpConnection& Connection, uint32 Events, FClock::time_point Now);
	/** After a step: posts a ready request, writes what is due, and drops the connection once closed. */
	void Settle(FHttpConnection& Connection, bool bRequestReady, FClock::time_point Now);
	void Dispatch(FHttpConnection& Connection);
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
	uint64 NextConnectionId = WakeId + 1;
	bool bAccepting = true;
	FClock::time_point AcceptResumeTime;
	FClock::time_point LastSweep;
};
