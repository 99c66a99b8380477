#pragma once

#include "CoreMinimal.h"
#include "HttpRequestParser.h"
#include "HttpServerResponse.h"

#include <chrono>
#include <string>

enum class EHttpConnectionState : uint8
{
	// Waiting for a request's head; idle until its first byte.
	ReadingHead,
	ReadingBody,
	// The request is with the game thread; nothing is read meanwhile.
	AwaitingResponse,
	Writing,
	// The last response is out and the write side shut: unread input is drained briefly so that closing
	// does not reset the connection before the client has read the response.
	Lingering,
	Closed,
};

/**
 * One accepted, non-blocking connection of the I/O thread: reads and frames requests one at a time, holds
 * each response until it is written, and knows when it has waited too long. Every limit is a deadline the
 * client cannot push back: idle time from the last response, the head's time and the whole request's time
 * from its first byte, and the write's time from its last progress.
 */
class FHttpConnection
{
public:
	using FClock = std::chrono::steady_clock;

	static constexpr int32 IdleTimeoutMs = 2000;
	static constexpr int32 HeadDeadlineMs = 5000;
	static constexpr int32 RequestDeadlineMs = 30000;
	static constexpr int32 WriteStallTimeoutMs = 5000;
	static constexpr int32 LingerMs = 1000;
	static constexpr int32 MaxRequestsPerConnection = 100;

	FHttpConnection(int InSocket, uint64 InId, FClock::time_point Now);
	~FHttpConnection();

	FHttpConnection(const FHttpConnection&) = delete;
	FHttpConnection& operator=(const FHttpConnection&) = delete;

	int GetSocket() const { return Socket; }
	uint64 GetId() const { return Id; }
	EHttpConnectionState GetState() const { return State; }
	/** Idle or part-way through a head: the connection to give up first when the server runs short. */
	bool IsWaitingForHead() const { return State == EHttpConnectionState::ReadingHead; }
	FClock::time_point GetLastActivity() const { return LastActivity; }
	bool HasExpired(FClock::time_point Now) const { return State != EHttpConnectionState::AwaitingResponse && Now >= Deadline; }

	/** The epoll events the connection is registered for once, edge-triggered, for its whole life. */
	static uint32 GetWatchedEvents();
	/** Notes what an edge-triggered event says the socket is ready for; the readiness lasts until a call would block. */
	void MarkReady(uint32 Events);
	/**
	 * Reads and writes what the state and the socket's readiness allow: a response is written before anything more
	 * is read, and nothing is read while a request waits for its response. True when a whole request is ready to take.
	 */
	bool Service(FClock::time_point Now);

	/** Moves the request that is ready into OutRequest (where it is to stay); the connection then waits for its response. */
	void TakeRequest(FHttpServerRequest& OutRequest);
	void Respond(const FHttpServerResponse& Response, FClock::time_point Now);
	/** Answers with the status and closes after it (a refused or malformed request, or the server stopping). */
	void Refuse(EHttpServerResponseCodes Code, FClock::time_point Now);
	/** Ends the connection once the response under way is written. */
	void CloseAfterResponse() { bCloseAfterResponse = true; }
	void Close();

private:
	bool IsReading() const;
	/** Reads until the socket is empty or a request is ready (true). */
	bool ReadAvailable(FClock::time_point Now);
	/** Writes until the response is out or the socket is full; true when a request buffered behind it is ready. */
	bool WritePending(FClock::time_point Now);
	/** Frames whatever is buffered in the current state; true when a request is ready. */
	bool Advance(FClock::time_point Now);
	bool SendExpectedContinue();
	void StartWriting(FClock::time_point Now);
	void StartNextRequest(FClock::time_point Now);
	TSharedRef<FInternetAddr> PeerAddressFromSocket() const;

	int Socket;
	const uint64 Id;
	EHttpConnectionState State = EHttpConnectionState::ReadingHead;
	// The socket's readiness as the last edges left it: set by an event, cleared once a call finds nothing to do.
	bool bReadReady = false;
	bool bWriteReady = false;
	// The peer shut its side: the end of input is still to be read even after a short read.
	bool bPeerShutWrite = false;
	FClock::time_point Deadline;
	FClock::time_point LastActivity;
	FClock::time_point RequestStart;

	std::string Input;
	int32 HeadScanned = 0;
	int32 HeadLength = 0;
	FHttpRequestHead Head;
	int32 RequestsServed = 0;
	bool bCloseAfterResponse = false;
	bool bContinueSent = false;

	// The response being written; its memory serves the next one.
	std::string Output;
	size_t OutputSent = 0;

	// Read once when the connection is accepted and shared by its requests.
	TSharedPtr<FInternetAddr> PeerAddress;
};
