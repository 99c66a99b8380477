#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

/**
 * The HTTP requests of the account client, telemetry and the updater, tied to the editor module's liveness. Work
 * started while the module runs (a request's completion, a hand-off to the game thread) does nothing once that
 * module has shut down, and the module's shut-down takes the completion from every request still outstanding and
 * cancels it, so none of the plug-in's completions runs after the plug-in is gone. Work started while no module
 * runs (the services used on their own) is not tied to one.
 */
namespace OrlixAIAccountHttp
{
	/** Whether the module that was running when some work started is still running. */
	class FLiveness
	{
	public:
		/** The liveness of the module running now (any thread). */
		static FLiveness Capture();
		bool IsAlive() const;

	private:
		TWeakPtr<uint8, ESPMode::ThreadSafe> Token;
		bool bTiedToModule = false;
	};

	using FCompletion = TFunction<void(FHttpResponsePtr /*Response*/, bool /*bConnectedSuccessfully*/)>;

	/**
	 * Binds OnComplete to Request and starts it. OnComplete runs once, on the request's delivery thread, while
	 * Liveness is alive. False when the request cannot start: OnComplete is then dropped without running.
	 */
	bool ProcessRequest(const FHttpRequestRef& Request, const FLiveness& Liveness, FCompletion OnComplete);
	/** Runs Function at once on the game thread, else posts it there; it runs only while Liveness is alive. */
	void RunOnGameThread(const FLiveness& Liveness, TFunction<void()> Function);
	/** Posts Function to the game thread as a later task, also from the game thread; it runs only while Liveness is alive. */
	void PostToGameThread(const FLiveness& Liveness, TFunction<void()> Function);
	/** Game thread, at the module's shut-down: every outstanding request loses its completion and is cancelled. */
	void CancelOutstandingRequests();
}
