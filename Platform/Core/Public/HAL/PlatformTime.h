#pragma once

#include "CoreTypes.h"
#include <atomic>
#include <ctime>

// A monotonic clock. Cycles count ticks of 100 nanoseconds.
struct FPlatformTime
{
	static double Seconds()
	{
		timespec Time;
		clock_gettime(CLOCK_MONOTONIC, &Time);
		return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_nsec) / 1e9 + SecondsOffsetForTesting.load(std::memory_order_relaxed);
	}
	static uint64 Cycles64()
	{
		timespec Time;
		clock_gettime(CLOCK_MONOTONIC, &Time);
		return static_cast<uint64>(Time.tv_sec) * CyclesPerSecond + static_cast<uint64>(Time.tv_nsec) / 100;
	}
	static uint32 Cycles() { return static_cast<uint32>(Cycles64()); }
	static double GetSecondsPerCycle() { return 1.0 / CyclesPerSecond; }
	static double GetSecondsPerCycle64() { return 1.0 / CyclesPerSecond; }
	static float ToMilliseconds(uint32 Cycles) { return static_cast<float>(Cycles * 1000.0 / CyclesPerSecond); }
	static double ToMilliseconds64(uint64 Cycles) { return static_cast<double>(Cycles) * 1000.0 / CyclesPerSecond; }
	static float ToSeconds(uint32 Cycles) { return static_cast<float>(static_cast<double>(Cycles) / CyclesPerSecond); }
	static double ToSeconds64(uint64 Cycles) { return static_cast<double>(Cycles) / CyclesPerSecond; }

	/** Test hook: seconds added to Seconds(), so that time windows can be tested without waiting. */
	static CORE_API std::atomic<double> SecondsOffsetForTesting;

private:
	static constexpr uint64 CyclesPerSecond = 10000000;
};
