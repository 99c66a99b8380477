/*
 * Runs HTTP requests whose completions are dropped once the module that started them is gone.
 * ProcessRequest puts the caller's completion in a shared holder, lists the request as outstanding
 * and starts it. The request's end and CancelOutstandingRequests both take from that holder, so
 * whichever comes first gets the completion and the other gets nothing. FLiveness adds a second
 * check, a weak token tested just before a callback runs.
 */
#include "Account/OrlixAIAccountHttp.h"

#include "Async/Async.h"
#include "Misc/ScopeLock.h"
#include "OrlixAIModule.h"

namespace
{
	/** The caller's completion of one request; taken out exactly once, by the request's end or by the shut-down. */
	struct FAccountHttpCompletion
	{
		FCriticalSection Lock;
		OrlixAIAccountHttp::FCompletion OnComplete;

		OrlixAIAccountHttp::FCompletion Take()
		{
			FScopeLock ScopeLock(&Lock);
			OrlixAIAccountHttp::FCompletion Taken = MoveTemp(OnComplete);
			// A second caller, on whichever thread, gets an empty function, which tests as false.
			OnComplete = nullptr;
			return Taken;
		}
	};

	struct FAccountHttpOutstanding
	{
		FHttpRequestRef Request;
		TSharedRef<FAccountHttpCompletion, ESPMode::ThreadSafe> Completion;
	};

	FCriticalSection AccountHttpLock;
	TArray<FAccountHttpOutstanding> AccountHttpOutstanding;

	void AccountHttpForget(const IHttpRequest* Request)
	{
		FScopeLock Lock(&AccountHttpLock);
		// Matches by address. After CancelOutstandingRequests has emptied the list this finds
		// nothing, which is harmless.
		AccountHttpOutstanding.RemoveAll([Request](const FAccountHttpOutstanding& Entry) { return &Entry.Request.Get() == Request; });
	}
}

namespace OrlixAIAccountHttp
{
	FLiveness FLiveness::Capture()
	{
		FLiveness Liveness;
		Liveness.Token = FOrlixAIModule::GetRunningAliveToken();
		Liveness.bTiedToModule = Liveness.Token.IsValid();
		return Liveness;
	}

	bool FLiveness::IsAlive() const
	{
		// Tells two kinds of invalid token apart: if there was none at capture the work stays
		// alive, and if there was one its module has since gone.
		return !bTiedToModule || Token.IsValid();
	}

	bool ProcessRequest(const FHttpRequestRef& Request, const FLiveness& Liveness, FCompletion OnComplete)
	{
		const TSharedRef<FAccountHttpCompletion, ESPMode::ThreadSafe> Completion = MakeShared<FAccountHttpCompletion, ESPMode::ThreadSafe>();
		Completion->OnComplete = MoveTemp(OnComplete);
		Request->OnProcessRequestComplete().BindLambda([Completion, Liveness](FHttpRequestPtr Finished, FHttpResponsePtr Response, bool bConnected) {
			AccountHttpForget(Finished.Get());
			const FCompletion Taken = Completion->Take();
			if (Taken && Liveness.IsAlive())
			{
				Taken(Response, bConnected);
			}
		});
		{
			FScopeLock Lock(&AccountHttpLock);
			// Listed before the start, because the completion can arrive on another thread
			// straight away; its AccountHttpForget would then run before the entry existed and
			// leave it in the list for good.
			AccountHttpOutstanding.Add({Request, Completion});
		}
		if (Request->ProcessRequest())
		{
			return true;
		}
		AccountHttpForget(&Request.Get());
		Request->OnProcessRequestComplete().Unbind();
		return false;
	}

	void RunOnGameThread(const FLiveness& Liveness, TFunction<void()> Function)
	{
		if (IsInGameThread())
		{
			if (Liveness.IsAlive())
			{
				Function();
			}
			return;
		}
		PostToGameThread(Liveness, MoveTemp(Function));
	}

	void PostToGameThread(const FLiveness& Liveness, TFunction<void()> Function)
	{
		AsyncTask(ENamedThreads::GameThread, [Liveness, Function = MoveTemp(Function)]() {
			// Tested when the task runs, not when it is posted, since the module may shut down in
			// between.
			if (Liveness.IsAlive())
			{
				Function();
			}
		});
	}

	void CancelOutstandingRequests()
	{
		TArray<FAccountHttpOutstanding> Outstanding;
		{
			FScopeLock Lock(&AccountHttpLock);
			// The list is moved out so that the lock is not held during cancelling, and so that a
			// completion set off by CancelRequest, which calls AccountHttpForget, cannot change
			// the array being walked.
			Outstanding = MoveTemp(AccountHttpOutstanding);
			AccountHttpOutstanding.Reset();
		}
		for (const FAccountHttpOutstanding& Entry : Outstanding)
		{
			// Taken before CancelRequest, so a completion that the cancel sets off has nothing to
			// call.
			Entry.Completion->Take();
			// A completion delivered on the game thread cannot be running now (this is the game thread), so it can go
			// at once; one delivered on the HTTP thread may be running, and then finds nothing left to call.
			if (Entry.Request->GetDelegateThreadPolicy() == EHttpRequestDelegateThreadPolicy::CompleteOnGameThread)
			{
				Entry.Request->OnProcessRequestComplete().Unbind();
			}
			Entry.Request->CancelRequest();
		}
	}
}
