/*
 * Runs queued work on detached threads, in order of arrival. AddQueuedWork appends to a queue
 * under a mutex and wakes a worker, which takes the front item and runs it with the mutex
 * released. An item that no worker takes is either handed back by RetractQueuedWork or told to
 * abandon, so its owner hears of it in each case.
 */
#include "Misc/QueuedThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
	// Workers share the queue through a shared state, so a destroyed pool's workers end on their own.
	struct FQueuedThreadPoolState
	{
		std::mutex Mutex;
		std::condition_variable WorkAvailable;
		std::deque<IQueuedWork*> Queue;
		bool bDestroyed = false;
	};

	class FQueuedThreadPoolImpl final : public FQueuedThreadPool
	{
	public:
		~FQueuedThreadPoolImpl() override { Destroy(); }

		bool Create(uint32 InNumQueuedThreads, uint32, EThreadPriority, const TCHAR*) override
		{
			// A pool is started once. NumThreads is not reset by Destroy, so a later Create is
			// refused too.
			if (NumThreads > 0 || InNumQueuedThreads == 0)
			{
				return false;
			}
			NumThreads = static_cast<int32>(InNumQueuedThreads);
			for (uint32 Index = 0; Index < InNumQueuedThreads; ++Index)
			{
				std::thread(&FQueuedThreadPoolImpl::RunWorker, State).detach();
			}
			return true;
		}

		void Destroy() override
		{
			std::deque<IQueuedWork*> Abandoned;
			{
				std::lock_guard Lock(State->Mutex);
				State->bDestroyed = true;
				// The queue is emptied under the lock but abandoned after it, so Abandon may call
				// back into the pool without deadlock. A second Destroy finds nothing left.
				Abandoned.swap(State->Queue);
			}
			State->WorkAvailable.notify_all();
			for (IQueuedWork* Work : Abandoned)
			{
				Work->Abandon();
			}
		}

		void AddQueuedWork(IQueuedWork* InQueuedWork, EQueuedWorkPriority) override
		{
			{
				std::lock_guard Lock(State->Mutex);
				if (!State->bDestroyed)
				{
					State->Queue.push_back(InQueuedWork);
					// Null marks the item as accepted; anything else is abandoned below, outside
					// the lock.
					InQueuedWork = nullptr;
				}
			}
			if (InQueuedWork)
			{
				InQueuedWork->Abandon();
				return;
			}
			State->WorkAvailable.notify_one();
		}

		bool RetractQueuedWork(IQueuedWork* InQueuedWork) override
		{
			std::lock_guard Lock(State->Mutex);
			// Not found also covers an item that a worker has already taken, so false means it may
			// be running or done.
			const auto Found = std::find(State->Queue.begin(), State->Queue.end(), InQueuedWork);
			if (Found == State->Queue.end())
			{
				return false;
			}
			State->Queue.erase(Found);
			return true;
		}

		int32 GetNumThreads() const override { return NumThreads; }

	private:
		static void RunWorker(std::shared_ptr<FQueuedThreadPoolState> WorkerState)
		{
			for (;;)
			{
				IQueuedWork* Work = nullptr;
				{
					std::unique_lock Lock(WorkerState->Mutex);
					WorkerState->WorkAvailable.wait(Lock, [&WorkerState] { return WorkerState->bDestroyed || !WorkerState->Queue.empty(); });
					// The wait ends with an empty queue only after Destroy.
					if (WorkerState->Queue.empty())
					{
						return;
					}
					Work = WorkerState->Queue.front();
					WorkerState->Queue.pop_front();
				}
				Work->DoThreadedWork();
			}
		}

		std::shared_ptr<FQueuedThreadPoolState> State = std::make_shared<FQueuedThreadPoolState>();
		int32 NumThreads = 0;
	};

	FQueuedThreadPool* CreateGlobalThreadPool()
	{
		// Never deleted: its workers may still run while static objects are destroyed.
		FQueuedThreadPool* Pool = FQueuedThreadPool::Allocate();
		// hardware_concurrency may return 0 when the count is unknown; the pool then still gets
		// four threads.
		Pool->Create(std::max(4u, std::thread::hardware_concurrency()), 128 * 1024, TPri_SlightlyBelowNormal, TEXT("ThreadPool"));
		return Pool;
	}
}

FQueuedThreadPool* FQueuedThreadPool::Allocate()
{
	return new FQueuedThreadPoolImpl();
}

FQueuedThreadPool* GThreadPool = CreateGlobalThreadPool();
