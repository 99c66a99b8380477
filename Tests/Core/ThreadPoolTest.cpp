// The engine's global thread pool and AsyncPool.

#include "Async/Async.h"
#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/QueuedThreadPool.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

TEST(ThreadPoolTest, AsyncPoolRunsOnAWorkerAndItsFutureWaitsWithABound)
{
	ASSERT_NE(GThreadPool, nullptr);
	EXPECT_GE(GThreadPool->GetNumThreads(), 1);
	std::atomic<bool> bRelease{false};
	// The lambda holds its worker until bRelease is set, so the 50 ms wait below must time out
	// however fast the pool is. Only after the release may the 30 second wait succeed.
	TFuture<int32> Future = AsyncPool(*GThreadPool, [&bRelease]() {
		while (!bRelease)
		{
			FPlatformProcess::Sleep(0.001f);
		}
		return IsInGameThread() ? -1 : 42;
	});
	EXPECT_FALSE(Future.WaitFor(FTimespan::FromMilliseconds(50))) << "not ready while the work is held";
	bRelease = true;
	EXPECT_TRUE(Future.WaitFor(FTimespan::FromSeconds(30)));
	EXPECT_EQ(Future.Get(), 42) << "the work ran on a worker, not on the game thread";

	std::atomic<int32> Completed{0};
	// The work itself is empty. The loop below polls the counter because the future being ready is
	// not taken as proof that the callback has run too.
	TFuture<void> Done = AsyncPool(*GThreadPool, []() {}, [&Completed]() { ++Completed; });
	Done.Wait();
	while (Completed == 0)
	{
		FPlatformProcess::Sleep(0.001f);
	}
	EXPECT_EQ(Completed, 1) << "the completion callback ran once";
}

TEST(ThreadPoolTest, AOneWorkerPoolRunsWorkInTheOrderItWasAddedAndAbandonsWhatIsLeftWhenDestroyed)
{
	FQueuedThreadPool* Pool = FQueuedThreadPool::Allocate();
	ASSERT_TRUE(Pool->Create(1));
	EXPECT_FALSE(Pool->Create(1)) << "created once";
	std::mutex Mutex;
	std::vector<int32> Order;
	std::atomic<bool> bRelease{false};
	TArray<TFuture<void>> Futures;
	// This item keeps the only worker busy while the twenty numbered items queue up behind it, so
	// Order shows how the queue is served.
	Futures.Add(AsyncPool(*Pool, [&bRelease]() {
		while (!bRelease)
		{
			FPlatformProcess::Sleep(0.001f);
		}
	}));
	for (int32 Index = 0; Index < 20; ++Index)
	{
		// Index is captured by value because the loop goes on changing it before the work runs.
		Futures.Add(AsyncPool(*Pool, [&, Index]() {
			std::lock_guard Lock(Mutex);
			Order.push_back(Index);
		}));
	}
	bRelease = true;
	for (const TFuture<void>& Future : Futures)
	{
		EXPECT_TRUE(Future.WaitFor(FTimespan::FromSeconds(30)));
	}
	std::vector<int32> Expected;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Expected.push_back(Index);
	}
	EXPECT_EQ(Order, Expected);

	Pool->Destroy();
	// Destroy stops the pool but leaves the object, so it can still be given work until the delete
	// below. The result 7 shows that abandoned work still runs its function.
	TFuture<int32> Late = AsyncPool(*Pool, []() { return 7; });
	EXPECT_TRUE(Late.IsReady()) << "work given to a destroyed pool is abandoned, and its future still set";
	EXPECT_EQ(Late.Get(), 7);
	delete Pool;
}
