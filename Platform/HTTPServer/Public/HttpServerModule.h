#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FHttpListener;
class IHttpRouter;

// The engine's local HTTP server: one listener per port on 127.0.0.1. The listener's I/O thread reads requests
// and hands each to the game thread, where its route handler runs, one request at a time.
class HTTPSERVER_API FHttpServerModule : public IModuleInterface
{
public:
	FHttpServerModule();
	virtual ~FHttpServerModule() override;

	static FHttpServerModule& Get();
	static bool IsAvailable();

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// The router of the port. With bFailOnBindFailure, null when the port cannot be bound now.
	TSharedPtr<IHttpRouter> GetHttpRouter(uint32 Port, bool bFailOnBindFailure = false);
	void StartAllListeners();
	// Stops accepting and answers 503 to every request still waiting for the game thread.
	void StopAllListeners();
	bool HasPendingListeners() const;

private:
	TMap<uint32, TUniquePtr<FHttpListener>> Listeners;
};
