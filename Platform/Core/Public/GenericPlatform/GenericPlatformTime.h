/*
 * Turns cycle counts into seconds or milliseconds through one fixed rate, so 25000 cycles give 2.5
 * ms.
 */
#pragma once

#include "CoreTypes.h"

// Conversions of the platform clock's cycles, which count ticks of 100 nanoseconds.
struct FGenericPlatformTime
{
	static double GetSecondsPerCycle() { return 1.0 / CyclesPerSecond; }
	static double GetSecondsPerCycle64() { return 1.0 / CyclesPerSecond; }
	// The 1000.0 makes the product a double; in uint32 it would wrap above 4294967 cycles, about
	// 0.43 s.
	static float ToMilliseconds(const uint32 Cycles) { return static_cast<float>(Cycles * 1000.0 / CyclesPerSecond); }
	static double ToMilliseconds64(const uint64 Cycles) { return static_cast<double>(Cycles) * 1000.0 / CyclesPerSecond; }
	static float ToSeconds(const uint32 Cycles) { return static_cast<float>(static_cast<double>(Cycles) / CyclesPerSecond); }
	static double ToSeconds64(const uint64 Cycles) { return static_cast<double>(Cycles) / CyclesPerSecond; }

protected:
	static constexpr uint64 CyclesPerSecond = 10000000;
};
