/*
 * Exercises the ways work moves between threads: tasks queued to the game thread, futures from
 * each kind of execution, events, locks and tickers. The tests run on the game thread, so a task
 * queued there stays pending until the test pumps it, and a blocking wait for it can't succeed.
 * Work on other threads reports back through atomics, counters or futures, and captures the test's
 * locals by reference. Tickers need no thread at all: the test passes the elapsed time to Tick by
 * hand.
 */
#include "CoreMinimal.h"
#include "Async/Async.h"
#include "Async/TaskGraphInterfaces.h"
#include "Containers/Ticker.h"
#include "GameThreadPump.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/ThreadSafeBool.h"
#include "HAL/ThreadSafeCounter.h"
#include "Misc/ScopeLock.h"
#include "Misc/ScopeRWLock.h"
#include "StringPrinters.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(TaskGraphTest, WorkerTasksPostedToTheGameThreadRunWhenItPumps)
{
	ASSERT_TRUE(IsInGameThread());
	std::atomic<bool> bWorkerRan{false};
	// Starts as true so that the check below passes only if the worker has really written false.
	std::atomic<bool> bWorkerWasGameThread{true};
	// Plain bools are enough here, since the posted task writes them on the game thread, the same
	// thread that pumps and reads them.
	bool bGameTaskRan = false;
	bool bGameTaskOnGameThread = false;
	AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [&]() {
		bWorkerWasGameThread = IsInGameThread();
		// Set before posting: the game thread may run the posted task before this worker takes another step.
		bWorkerRan = true;
		AsyncTask(ENamedThreads::GameThread, [&]() {
			bGameTaskOnGameThread = IsInGameThread();
			bGameTaskRan = true;
		});
	});
	ASSERT_TRUE(PumpGameThreadUntil([&] { return bGameTaskRan; }));
	EXPECT_TRUE(bWorkerRan);
	EXPECT_FALSE(bWorkerWasGameThread);
	EXPECT_TRUE(bGameTaskOnGameThread);
}

TEST(TaskGraphTest, GameThreadTasksRunInOrderIncludingTheOnesTheyQueue)
{
	TArray<int32> Order;
	AsyncTask(ENamedThreads::GameThread, [&Order] {
		Order.Add(1);
		// Queued while task 1 runs, when task 2 is already waiting, so it goes behind it and the
		// order is 1, 2, 3 rather than 1, 3, 2.
		AsyncTask(ENamedThreads::GameThread, [&Order] { Order.Add(3); });
	});
	AsyncTask(ENamedThreads::GameThread, [&Order] { Order.Add(2); });
	EXPECT_TRUE(Order.IsEmpty()) << "nothing runs before the pump";
	// Two tasks were queued from outside and the first adds one more during the pump, which gives
	// 3. The second call finds the queue empty and returns 0.
	EXPECT_EQ(FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread), 3u) << "the pump counts the tasks it ran";
	EXPECT_EQ(Order, TArray<int32>({1, 2, 3}));
	EXPECT_EQ(FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread), 0u);
}

TEST(AsyncTest, ReturnsFuturesFromEachExecution)
{
	TFuture<int32> Pooled = Async(EAsyncExecution::ThreadPool, [] { return IsInGameThread() ? -1 : 7; });
	TFuture<FString> OwnThread = Async(EAsyncExecution::Thread, [] { return FString(TEXT("thread")); });
	std::atomic<bool> bCompleted{false};
	// The third argument runs after the body. Its flag is checked by pumping after the wait, so
	// the test does not rely on the callback being done when the future is ready.
	TFuture<void> WithCompletion = Async(EAsyncExecution::TaskGraph, [] {}, [&bCompleted] { bCompleted = true; });
	EXPECT_EQ(Pooled.Get(), 7);
	EXPECT_EQ(OwnThread.Get(), FString(TEXT("thread")));
	WithCompletion.Wait();
	EXPECT_TRUE(PumpGameThreadUntil([&] { return bCompleted.load(); }));

	TFuture<int32> OnGameThread = Async(EAsyncExecution::TaskGraphMainThread, [] { return IsInGameThread() ? 1 : 0; });
	// The thread that blocks here is the one that would have to run the task, so the wait can only
	// time out.
	EXPECT_FALSE(OnGameThread.WaitFor(FTimespan::FromMilliseconds(10))) << "it waits for the pump";
	PumpGameThreadOnce();
	ASSERT_TRUE(OnGameThread.IsReady());
	// Consume takes the result out of the future and leaves it invalid, so it works once per
	// future.
	EXPECT_EQ(OnGameThread.Consume(), 1);
	EXPECT_FALSE(OnGameThread.IsValid());

	TPromise<TArray<int32>> Promise;
	TFuture<TArray<int32>> Future = Promise.GetFuture();
	Promise.SetValue(TArray<int32>({4, 5}));
	EXPECT_EQ(Future.Get().Num(), 2);
}

TEST(FEventTest, WaitsTimesOutAndResets)
{
	// False asks for an auto-reset event. Nothing has triggered it yet, so the first wait runs its
	// full 20 ms and fails.
	FEvent* AutoReset = FPlatformProcess::GetSynchEventFromPool(false);
	EXPECT_FALSE(AutoReset->Wait(20));
	AutoReset->Trigger();
	// The trigger came before this wait and is remembered, so a wait of zero succeeds. That wait
	// uses it up, and the next one fails.
	EXPECT_TRUE(AutoReset->Wait(0));
	EXPECT_FALSE(AutoReset->Wait(0)) << "an auto-reset event releases one wait";
	FPlatformProcess::ReturnSynchEventToPool(AutoReset);

	FEventRef ManualReset(EEventMode::ManualReset);
	ManualReset->Trigger();
	// A manual-reset event stays triggered through any number of waits until Reset, so both of
	// these pass after one Trigger.
	EXPECT_TRUE(ManualReset->Wait(0));
	EXPECT_TRUE(ManualReset->Wait(FTimespan::FromMilliseconds(1)));
	ManualReset->Reset();
	EXPECT_FALSE(ManualReset->Wait(0));

	FEventRef FromWorker;
	AsyncTask(ENamedThreads::AnyThread, [&FromWorker] { FromWorker->Trigger(); });
	// No time limit is needed: the trigger releases this wait whether it comes before or after the
	// wait begins.
	EXPECT_TRUE(FromWorker->Wait());
}

TEST(FEventTest, ManualResetReleasesEveryWaiter)
{
	FEventRef Gate(EEventMode::ManualReset);
	FThreadSafeCounter Released;
	TArray<TFuture<void>> Waiters;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// Each waiter gets a thread of its own, so blocked waiters don't take up the workers of
		// the pool.
		Waiters.Add(Async(EAsyncExecution::Thread, [&] {
			Gate->Wait();
			Released.Increment();
		}));
	}
	// Some threads may not have reached Wait yet. The event stays triggered, so the late ones pass
	// as well.
	Gate->Trigger();
	for (TFuture<void>& Waiter : Waiters)
	{
		// All waiters must finish before the count is read and before Gate and Released, which
		// they use by reference, go out of scope.
		Waiter.Wait();
	}
	EXPECT_EQ(Released.GetValue(), 4);
}

TEST(FEventTest, APooledEventIsReusedAsSoonAsItsWaiterWakes)
{
	// The waiter returns the event while the triggering thread may still be inside Trigger, and the next
	// owner re-creates it at once: the pool must hand it over without a race (checked under ThreadSanitizer).
	for (int32 Round = 0; Round < 500; ++Round)
	{
		// Even rounds use auto-reset events and odd rounds manual-reset ones, so both kinds pass
		// through the pool 250 times.
		const bool bManualReset = Round % 2 == 1;
		FEvent* Event = FPlatformProcess::GetSynchEventFromPool(bManualReset);
		std::thread Triggering([Event] { Event->Trigger(); });
		EXPECT_TRUE(Event->Wait());
		FPlatformProcess::ReturnSynchEventToPool(Event);
		FEvent* Reused = FPlatformProcess::GetSynchEventFromPool(bManualReset);
		// The pool may hand back the same event or another one; these checks hold either way.
		EXPECT_EQ(Reused->IsManualReset(), bManualReset);
		EXPECT_FALSE(Reused->Wait(0)) << "a pooled event comes back untriggered";
		// Joined only after the event has been taken again and checked, so that the triggering
		// thread can still overlap with the reuse.
		Triggering.join();
		FPlatformProcess::ReturnSynchEventToPool(Reused);
	}
}

TEST(LocksTest, CriticalSectionIsRecursiveAndGuardsCounters)
{
	FCriticalSection Section;
	{
		FScopeLock Outer(&Section);
		// The same thread locks the section a second time. A lock that isn't recursive would hang
		// here.
		FScopeLock Inner(&Section);
	}
	int32 Total = 0;
	TArray<TFuture<void>> Workers;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Workers.Add(Async(EAsyncExecution::ThreadPool, [&] {
			for (int32 Step = 0; Step < 1000; ++Step)
			{
				// Without the lock, two workers could read the same Total and one increment would
				// be lost. With it, 4 workers of 1000 steps give exactly 4000.
				FScopeLock Lock(&Section);
				++Total;
			}
		}));
	}
	for (TFuture<void>& Worker : Workers)
	{
		Worker.Wait();
	}
	EXPECT_EQ(Total, 4000);

	FRWLock RWLock;
	{
		// Readers share the lock, so both scopes can hold it at once. They must end before the
		// write lock below, which needs it alone.
		FReadScopeLock ReadA(RWLock);
		FReadScopeLock ReadB(RWLock);
	}
	FWriteScopeLock Write(RWLock);

	FThreadSafeCounter Counter(5);
	// Increment returns the new value, while Add and Set return the one before: 5 becomes 6,
	// Add(4) returns 6 and leaves 10, Set(0) returns 10.
	EXPECT_EQ(Counter.Increment(), 6);
	EXPECT_EQ(Counter.Add(4), 6);
	EXPECT_EQ(Counter.Set(0), 10);
	FThreadSafeBool bFlag;
	// AtomicSet returns the previous value, false for a new flag.
	EXPECT_FALSE(bFlag.AtomicSet(true));
	EXPECT_TRUE(bFlag);
}

TEST(FTSTickerTest, FiresAfterDelayAndStopsWhenToldOrRemoved)
{
	FTSTicker Ticker;
	int32 KeepCount = 0;
	int32 OnceCount = 0;
	int32 DelayedCount = 0;
	// The return value decides what happens next: true keeps the ticker, false drops it after this
	// call. With no delay given, it fires on each Tick.
	FTSTicker::FDelegateHandle Keep = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) { ++KeepCount; return true; }));
	Ticker.AddTicker(TEXT("Once"), 0.0f, [&](float) { ++OnceCount; return false; });
	Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) { ++DelayedCount; return true; }), 1.0f);

	// The time adds up to 0.5, then 0.9, then 1.1, so the ticker with a delay of 1.0 first fires
	// on the third Tick. The fourth brings only 0.5 since that firing.
	Ticker.Tick(0.5f);
	Ticker.Tick(0.4f);
	EXPECT_EQ(KeepCount, 2);
	EXPECT_EQ(OnceCount, 1);
	EXPECT_EQ(DelayedCount, 0);
	Ticker.Tick(0.2f);
	EXPECT_EQ(DelayedCount, 1);
	Ticker.Tick(0.5f);
	EXPECT_EQ(DelayedCount, 1) << "the delay starts again after each firing";

	FTSTicker::RemoveTicker(Keep);
	// Keep ran in the four ticks before its removal and stays at 4. The delayed ticker now has 1.5
	// since its last firing and fires once, not twice.
	Ticker.Tick(1.0f);
	EXPECT_EQ(KeepCount, 4);
	EXPECT_EQ(DelayedCount, 2);

	// A ticker may remove itself while it runs.
	int32 SelfCount = 0;
	// Declared ahead of the lambda, which captures it by reference and so sees the handle assigned
	// after AddTicker returns.
	FTSTicker::FDelegateHandle Self;
	Self = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) {
		++SelfCount;
		FTSTicker::RemoveTicker(Self);
		// Returns true on purpose: only the removal above can stop the second Tick from counting.
		return true;
	}));
	Ticker.Tick(0.1f);
	Ticker.Tick(0.1f);
	EXPECT_EQ(SelfCount, 1);
}
