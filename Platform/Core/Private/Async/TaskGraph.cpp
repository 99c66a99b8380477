/*
 * Runs queued work on the game thread or on background threads. DispatchAsync and AsyncTask hand
 * work to QueueTask, which picks one of two process-wide queues, except that the Thread modes
 * start a new thread for their one task. Pool workers take tasks as they arrive, while game-thread
 * tasks wait until ProcessThreadUntilIdle is called on that thread.
 */
#include "Async/Async.h"
#include "Async/TaskGraphInterfaces.h"
#include "CoreMinimal.h"
#include "CoreGlobals.h"
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	using FTask = TUniqueFunction<void()>;

	class FGameThreadQueue
	{
	public:
		void Enqueue(FTask Task)
		{
			std::lock_guard Lock(Mutex);
			Tasks.push_back(MoveTemp(Task));
		}
		// Runs the oldest queued task; false when there was none.
		bool RunOne()
		{
			FTask Task;
			{
				std::lock_guard Lock(Mutex);
				if (Tasks.empty())
				{
					return false;
				}
				Task = MoveTemp(Tasks.front());
				Tasks.pop_front();
			}
			// Runs after the lock is released, so the task can itself enqueue game-thread work
			// without deadlocking on the mutex.
			Task();
			return true;
		}

	private:
		std::mutex Mutex;
		std::deque<FTask> Tasks;
	};

	// A fixed set of worker threads over one queue. It lives until the process ends: workers are never
	// joined, so nothing waits on them while static objects are destroyed.
	class FWorkerPool
	{
	public:
		explicit FWorkerPool(int32 NumWorkers)
		{
			for (int32 Index = 0; Index < NumWorkers; ++Index)
			{
				std::thread(&FWorkerPool::Run, this).detach();
			}
		}
		void Enqueue(FTask Task)
		{
			{
				std::lock_guard Lock(Mutex);
				Tasks.push_back(MoveTemp(Task));
			}
			WorkAvailable.notify_one();
		}

	private:
		[[noreturn]] void Run()
		{
			for (;;)
			{
				FTask Task;
				{
					std::unique_lock Lock(Mutex);
					// The predicate is checked under the lock, so a task queued before the wait is
					// not missed and a spurious wakeup goes back to sleep.
					WorkAvailable.wait(Lock, [this] { return !Tasks.empty(); });
					Task = MoveTemp(Tasks.front());
					Tasks.pop_front();
				}
				Task();
			}
		}

		std::mutex Mutex;
		std::condition_variable WorkAvailable;
		std::deque<FTask> Tasks;
	};

	FGameThreadQueue& GameThreadQueue()
	{
		static FGameThreadQueue Queue;
		return Queue;
	}

	FWorkerPool& WorkerPool()
	{
		// hardware_concurrency() may return 0 when the count is unknown: the pool then gets 4
		// workers, as it does for 2 cores, while 16 cores give 16.
		static FWorkerPool* Pool = new FWorkerPool(static_cast<int32>(std::max(4u, std::thread::hardware_concurrency())));
		return *Pool;
	}

	// Queues the task for the named thread: the game thread's queue, else the worker pool.
	void QueueTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Task)
	{
		if (ENamedThreads::GetThreadIndex(Thread) == ENamedThreads::GameThread)
		{
			GameThreadQueue().Enqueue(MoveTemp(Task));
		}
		else
		{
			WorkerPool().Enqueue(MoveTemp(Task));
		}
	}

	class FTaskGraphImplementation final : public FTaskGraphInterface
	{
	public:
		// Drains the queue, including tasks that the running tasks add, so a task that keeps
		// re-queueing itself keeps this from returning. Threads other than the game thread have no
		// queue here and get 0.
		uint64 ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread) override
		{
			if (ENamedThreads::GetThreadIndex(CurrentThread) != ENamedThreads::GameThread)
			{
				return 0;
			}
			check(IsInGameThread());
			uint64 NumProcessed = 0;
			while (GameThreadQueue().RunOne())
			{
				++NumProcessed;
			}
			return NumProcessed;
		}
	};
}

FTaskGraphInterface& FTaskGraphInterface::Get()
{
	static FTaskGraphImplementation Instance;
	return Instance;
}

void UE::Core::Private::DispatchAsync(EAsyncExecution Execution, TUniqueFunction<void()> Work)
{
	switch (Execution)
	{
	case EAsyncExecution::TaskGraphMainThread:
		QueueTask(ENamedThreads::GameThread, MoveTemp(Work));
		break;
	case EAsyncExecution::Thread:
	case EAsyncExecution::ThreadIfForkSafe:
		// The thread owns the moved work, so the caller returns at once and has no handle to join.
		std::thread([Task = MoveTemp(Work)]() mutable { Task(); }).detach();
		break;
	case EAsyncExecution::TaskGraph:
	case EAsyncExecution::ThreadPool:
	case EAsyncExecution::LargeThreadPool:
		QueueTask(ENamedThreads::AnyThread, MoveTemp(Work));
		break;
	}
}

void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function)
{
	QueueTask(Thread, MoveTemp(Function));
}
