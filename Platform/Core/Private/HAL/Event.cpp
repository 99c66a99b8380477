/*
 * Provides waitable events built on a mutex and a condition variable, and a pool that recycles
 * them. GetSynchEventFromPool takes a free event of the wanted reset mode or makes a new one, and
 * ReturnSynchEventToPool puts it back; FEventRef pairs the two calls through its constructor and
 * destructor. An event may be returned only when its owner has finished with it, since the pool
 * can hand it to the next caller at once.
 */
#include "HAL/Event.h"
#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace
{
	class FConditionEvent final : public FEvent
	{
	public:
		bool Create(bool bInIsManualReset) override
		{
			std::lock_guard Lock(Mutex);
			bManualReset = bInIsManualReset;
			bTriggered = false;
			return true;
		}
		bool IsManualReset() override
		{
			std::lock_guard Lock(Mutex);
			return bManualReset;
		}
		// Notifies while still holding the lock: once a waiter sees the event triggered it may return it to
		// the pool, where another owner re-creates it, so nothing of the event is touched after the unlock.
		void Trigger() override
		{
			std::lock_guard Lock(Mutex);
			bTriggered = true;
			if (bManualReset)
			{
				Signalled.notify_all();
			}
			else
			{
				Signalled.notify_one();
			}
		}
		void Reset() override
		{
			std::lock_guard Lock(Mutex);
			bTriggered = false;
		}
		bool Wait(uint32 WaitTime, const bool) override
		{
			std::unique_lock Lock(Mutex);
			const auto IsTriggered = [this] { return bTriggered; };
			bool bResult;
			if (WaitTime == MAX_uint32)
			{
				Signalled.wait(Lock, IsTriggered);
				bResult = true;
			}
			else
			{
				// The predicate is tested before waiting and after each wake-up, so an event
				// triggered earlier succeeds even with a WaitTime of 0, and spurious wake-ups do
				// not end the wait.
				bResult = Signalled.wait_for(Lock, std::chrono::milliseconds(WaitTime), IsTriggered);
			}
			if (bResult && !bManualReset)
			{
				// An auto-reset event is used up here, still under the lock, so one Trigger lets
				// only one waiter through.
				bTriggered = false;
			}
			return bResult;
		}

	private:
		std::mutex Mutex;
		std::condition_variable Signalled;
		bool bManualReset = false;
		bool bTriggered = false;
	};

	// Returned events are kept for reuse, one list per reset mode.
	struct FEventPool
	{
		std::mutex Mutex;
		std::vector<FEvent*> Free[2];

		static FEventPool& Get()
		{
			// Allocated once and not deleted, so events can still be returned while static objects
			// are being destroyed.
			static FEventPool* Pool = new FEventPool();
			return *Pool;
		}
	};
}

FEvent* FGenericPlatformProcess::GetSynchEventFromPool(bool bIsManualReset)
{
	FEventPool& Pool = FEventPool::Get();
	FEvent* Event = nullptr;
	{
		std::lock_guard Lock(Pool.Mutex);
		std::vector<FEvent*>& Free = Pool.Free[bIsManualReset ? 1 : 0];
		if (!Free.empty())
		{
			Event = Free.back();
			Free.pop_back();
		}
	}
	if (Event == nullptr)
	{
		Event = new FConditionEvent();
	}
	// Recycled events pass through here too, so each one is handed out untriggered.
	Event->Create(bIsManualReset);
	return Event;
}

void FGenericPlatformProcess::ReturnSynchEventToPool(FEvent* Event)
{
	if (Event == nullptr)
	{
		return;
	}
	Event->Reset();
	FEventPool& Pool = FEventPool::Get();
	std::lock_guard Lock(Pool.Mutex);
	Pool.Free[Event->IsManualReset() ? 1 : 0].push_back(Event);
}

FEventRef::FEventRef(EEventMode Mode)
	: Event(FPlatformProcess::GetSynchEventFromPool(Mode == EEventMode::ManualReset))
{
}

FEventRef::~FEventRef()
{
	FPlatformProcess::ReturnSynchEventToPool(Event);
}
