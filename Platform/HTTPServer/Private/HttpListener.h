#pragma once

#include "CoreMinimal.h"
#include "HttpRouter.h"

#include <thread>

class FHttpConnectionLoop;
class FHttpRequestGate;

/**
 * One port on 127.0.0.1. Its I/O thread reads and frames every connection's requests, hands each to the game
 * thread and writes the route handler's response; stopping answers every request still waiting 503, so
 * stopping from the game thread never waits on the game thread.
 */
class FHttpListener
{
public:
	explicit FHttpListener(uint32 InPort);
	~FHttpListener();

	// Binds the port and starts the I/O thread; false, with an error in the log, when the port cannot be bound.
	bool StartListening();
	bool IsListening() const { return IoThread.joinable(); }
	void StopListening();

	TSharedRef<FHttpRouter> GetRouter() const { return Router; }

private:
	static int32 GetListenBacklog();
	bool Bind();

	uint32 Port;
	TSharedRef<FHttpRouter> Router;
	int ListenSocket = -1;
	TSharedPtr<FHttpRequestGate> Gate;
	TUniquePtr<FHttpConnectionLoop> Loop;
	std::thread IoThread;
};
