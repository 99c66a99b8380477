#include "CoreGlobals.h"
#include "CoreMinimal.h"
#include <atomic>
#include <unistd.h>

bool GIsRequestingExit = false;
bool GIsEditor = true;

namespace
{
	std::atomic<bool> bExitRequested{false};
}

bool IsInGameThread()
{
	// Taken once per thread, as the engine keeps each thread's id in thread-local storage: two system calls per
	// question were a cost on every hand-off to the game thread.
	static thread_local const bool bIsGameThread = gettid() == getpid();
	return bIsGameThread;
}

bool IsEngineExitRequested()
{
	return bExitRequested.load() || GIsRequestingExit;
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	UE_LOG(LogCore, Log, TEXT("Engine exit requested (reason: %s)"), ReasonString ? ReasonString : TEXT(""));
	bExitRequested.store(true);
	GIsRequestingExit = true;
}
