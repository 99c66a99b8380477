/*
 * Drives the game thread from a test, one round at a time, checking the condition after each
 * round.
 */
#include "GameThreadPump.h"
#include "Async/TaskGraphInterfaces.h"
#include "Containers/Ticker.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"

namespace
{
	constexpr float RoundSleepSeconds = 0.001f;
}

void PumpGameThreadOnce()
{
	// Set on the first call, so the first tick gets a delta near zero.
	static double LastTickSeconds = FPlatformTime::Seconds();
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	const double Now = FPlatformTime::Seconds();
	FTSTicker::GetCoreTicker().Tick(static_cast<float>(Now - LastTickSeconds));
	LastTickSeconds = Now;
}

bool PumpGameThreadUntil(TFunctionRef<bool()> Condition, int32 MaxIterations)
{
	for (int32 Iteration = 0; Iteration < MaxIterations; ++Iteration)
	{
		// A round runs even when Condition already holds.
		PumpGameThreadOnce();
		if (Condition())
		{
			return true;
		}
		FPlatformProcess::Sleep(RoundSleepSeconds);
	}
	return false;
}
