#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/PlatformMisc.h"

class FEvent;
struct FProcHandle;

// What every platform's process layer shares: sleeping and the pool of synchronisation events. Starting and
// watching processes and the folders the system reports are the platform's own (Unix/UnixPlatformProcess.h).
struct FGenericPlatformProcess
{
	static CORE_API void Sleep(float Seconds);
	static CORE_API void SleepNoStats(float Seconds);
	[[noreturn]] static CORE_API void SleepInfinite();

	// Events come from a pool; return them with ReturnSynchEventToPool, never delete them.
	static CORE_API class FEvent* GetSynchEventFromPool(bool bIsManualReset = false);
	static CORE_API void ReturnSynchEventToPool(FEvent* Event);
};
