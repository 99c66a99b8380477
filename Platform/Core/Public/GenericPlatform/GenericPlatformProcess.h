#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class FEvent;

// Processes, events and the folders the platform reports, as on the engine's POSIX platforms.
struct CORE_API FGenericPlatformProcess
{
	// The folder of the running executable, with a trailing "/".
	static const TCHAR* BaseDir();
	// The user's home folder (HOME, else the password database), without a trailing "/".
	static const TCHAR* UserHomeDir();
	static const TCHAR* ComputerName();
	static uint32 GetCurrentProcessId();
	static bool SupportsMultithreading() { return true; }

	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds);
	[[noreturn]] static void SleepInfinite();

	// Events come from a pool; return them with ReturnSynchEventToPool, never delete them.
	static FEvent* GetSynchEventFromPool(bool bIsManualReset = false);
	static void ReturnSynchEventToPool(FEvent* Event);
};
