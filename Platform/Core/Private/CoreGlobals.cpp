#include "CoreGlobals.h"
#include "CoreMinimal.h"
#include <unistd.h>

PRAGMA_DISABLE_DEPRECATION_WARNINGS
bool GIsRequestingExit = false;
PRAGMA_ENABLE_DEPRECATION_WARNINGS
bool GIsEditor = true;

bool IsInGameThread()
{
	// Taken once per thread, as the engine keeps each thread's id in thread-local storage: two system calls per
	// question were a cost on every hand-off to the game thread.
	static thread_local const bool bIsGameThread = gettid() == getpid();
	return bIsGameThread;
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	UE_LOG(LogCore, Log, TEXT("Engine exit requested (reason: %s)"), ReasonString ? ReasonString : TEXT(""));
	PRAGMA_DISABLE_DEPRECATION_WARNINGS
	GIsRequestingExit = true;
	PRAGMA_ENABLE_DEPRECATION_WARNINGS
}
