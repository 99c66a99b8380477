#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FHttpListener;
class IHttpRouter;

// The engine's local HTTP server: one listener per port on 127.0.0.1. The listener's I/O thread reads requests
// and hands each to the game thread, where its route handler runs, one request at a time.
class FHttpServerModule : public IModuleInterface
{
public:
	FHttpServerModule();
	virtual ~FHttpServerModule() override;

	HTTPSERVER_API static FHttpServerModule& Get();
	HTTPSERVER_API static bool IsAvailable();

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// The router of the port. The port is bound only while listeners are enabled (from StartAllListeners to
	// StopAllListeners); then, with bFailOnBindFailure, null when it cannot be bound.
	HTTPSERVER_API TSharedPtr<IHttpRouter> GetHttpRouter(uint32 Port, bool bFailOnBindFailure = false);
	HTTPSERVER_API void StartAllListeners();
	// Stops accepting and answers 503 to every request still waiting for the game thread.
	HTTPSERVER_API void StopAllListeners();
	HTTPSERVER_API bool HasPendingListeners() const;

private:
	TMap<uint32, TUniquePtr<FHttpListener>> Listeners;
	bool bListenersEnabled = false;
};
