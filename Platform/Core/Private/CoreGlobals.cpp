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
	return gettid() == getpid();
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
