#pragma once

#include "CoreMinimal.h"
#include "HttpRouter.h"

#include <thread>

class FHttpConnectionServer;
class FHttpRequestGate;

/**
 * One port on 127.0.0.1. Its threads read and bound each request, hand it to the game thread and wait
 * there for the route handler's response; stopping answers every waiting request 503, so stopping from
 * the game thread never waits on the game thread.
 */
class FHttpListener
{
public:
	explicit FHttpListener(uint32 InPort);
	~FHttpListener();

	// Binds the port now; false when it is taken or cannot be bound.
	bool Bind();
	bool IsBound() const;
	bool IsListening() const { return ListenThread.joinable(); }
	void StartListening();
	void StopListening();

	TSharedRef<FHttpRouter> GetRouter() const { return Router; }

private:
	uint32 Port;
	TSharedRef<FHttpRouter> Router;
	TSharedPtr<FHttpRequestGate> Gate;
	TUniquePtr<FHttpConnectionServer> Server;
	std::thread ListenThread;
};
