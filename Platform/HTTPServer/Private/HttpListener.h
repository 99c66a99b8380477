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

	// Binds and listens on the port now (connections queue until StartListening); false when it is taken.
	bool Bind();
	bool IsBound() const { return ListenSocket >= 0; }
	bool IsListening() const { return IoThread.joinable(); }
	void StartListening();
	void StopListening();

	TSharedRef<FHttpRouter> GetRouter() const { return Router; }

private:
	static int32 GetListenBacklog();

	uint32 Port;
	TSharedRef<FHttpRouter> Router;
	int ListenSocket = -1;
	TSharedPtr<FHttpRequestGate> Gate;
	TUniquePtr<FHttpConnectionLoop> Loop;
	std::thread IoThread;
};
