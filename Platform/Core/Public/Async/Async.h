#pragma once

#include "CoreTypes.h"
#include "Async/Future.h"
#include "Async/TaskGraphInterfaces.h"
#include "Misc/QueuedThreadPool.h"
#include "Templates/Function.h"

enum class EAsyncExecution
{
	// A worker of the task system.
	TaskGraph,
	// The game thread, when it next pumps its queue.
	TaskGraphMainThread,
	// A thread of its own.
	Thread,
	ThreadIfForkSafe,
	// A worker of the thread pool.
	ThreadPool,
	LargeThreadPool,
};

namespace UE::Core::Private
{
	CORE_API void DispatchAsync(EAsyncExecution Execution, TUniqueFunction<void()> Work);
}

// Runs Function where Execution says and returns the future of its result. CompletionCallback, when
// given, runs after the result is set, on the same thread.
template <typename CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable, TUniqueFunction<void()> CompletionCallback = nullptr) -> TFuture<decltype(Forward<CallableType>(Callable)())>
{
	using ResultType = decltype(Forward<CallableType>(Callable)());
	TPromise<ResultType> Promise;
	TFuture<ResultType> Future = Promise.GetFuture();
	UE::Core::Private::DispatchAsync(Execution,
		[Function = std::decay_t<CallableType>(Forward<CallableType>(Callable)), Promise = MoveTemp(Promise), Completion = MoveTemp(CompletionCallback)]() mutable {
			if constexpr (std::is_void_v<ResultType>)
			{
				Function();
				Promise.SetValue();
			}
			else
			{
				Promise.SetValue(Function());
			}
			if (Completion)
			{
				Completion();
			}
		});
	return Future;
}

// Work of AsyncPool: runs the function on a pool worker, sets the promise, then deletes itself. Abandoned
// work still runs its function, on the thread that abandons it, so a future never stays unset.
template <typename ResultType>
class TAsyncQueuedWork final : public IQueuedWork
{
public:
	TAsyncQueuedWork(TUniqueFunction<ResultType()>&& InFunction, TPromise<ResultType>&& InPromise, TUniqueFunction<void()>&& InCompletionCallback)
		: Function(MoveTemp(InFunction)), Promise(MoveTemp(InPromise)), CompletionCallback(MoveTemp(InCompletionCallback))
	{
	}

	void DoThreadedWork() override
	{
		if constexpr (std::is_void_v<ResultType>)
		{
			Function();
			Promise.SetValue();
		}
		else
		{
			Promise.SetValue(Function());
		}
		if (CompletionCallback)
		{
			CompletionCallback();
		}
		delete this;
	}
	void Abandon() override { DoThreadedWork(); }

private:
	TUniqueFunction<ResultType()> Function;
	TPromise<ResultType> Promise;
	TUniqueFunction<void()> CompletionCallback;
};

// Runs Function on a worker of ThreadPool (GThreadPool for the engine's global pool) and returns the future of
// its result. Work is taken from the pool's queue in the order it was added.
template <typename CallableType>
auto AsyncPool(FQueuedThreadPool& ThreadPool, CallableType&& Callable, TUniqueFunction<void()> CompletionCallback = nullptr, EQueuedWorkPriority QueuedWorkPriority = EQueuedWorkPriority::Normal)
	-> TFuture<decltype(Forward<CallableType>(Callable)())>
{
	using ResultType = decltype(Forward<CallableType>(Callable)());
	TPromise<ResultType> Promise;
	TFuture<ResultType> Future = Promise.GetFuture();
	ThreadPool.AddQueuedWork(new TAsyncQueuedWork<ResultType>(TUniqueFunction<ResultType()>(Forward<CallableType>(Callable)), MoveTemp(Promise), MoveTemp(CompletionCallback)), QueuedWorkPriority);
	return Future;
}

// Queues Function for the named thread (the game thread's queue, or a worker).
CORE_API void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function);
