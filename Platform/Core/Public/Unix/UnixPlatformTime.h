#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformTime.h"
#include <atomic>
#include <time.h>

// The monotonic clock.
struct FUnixTime : public FGenericPlatformTime
{
	static FORCEINLINE double Seconds()
	{
		struct timespec Time;
		clock_gettime(CLOCK_MONOTONIC, &Time);
		return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_nsec) / 1e9 + SecondsOffsetForTesting.load(std::memory_order_relaxed);
	}
	static FORCEINLINE uint64 Cycles64()
	{
		struct timespec Time;
		clock_gettime(CLOCK_MONOTONIC, &Time);
		return static_cast<uint64>(Time.tv_sec) * CyclesPerSecond + static_cast<uint64>(Time.tv_nsec) / 100;
	}
	static FORCEINLINE uint32 Cycles() { return static_cast<uint32>(Cycles64()); }

	/** Test hook: seconds added to Seconds(), so that time windows can be tested without waiting. */
	static CORE_API std::atomic<double> SecondsOffsetForTesting;
};

typedef FUnixTime FPlatformTime;
