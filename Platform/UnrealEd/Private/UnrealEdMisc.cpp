/*
 * Records restart requests without acting on them: one shared instance counts every call and keeps
 * only the latest arguments, so a second request overwrites the first.
 */
#include "UnrealEdMisc.h"

DEFINE_LOG_CATEGORY_STATIC(LogUnrealEdMisc, Log, All);

FUnrealEdMisc& FUnrealEdMisc::Get()
{
	static FUnrealEdMisc Instance;
	return Instance;
}

void FUnrealEdMisc::RestartEditor(bool bWarn, const TOptional<FString>& InOverrideRestartCommandLine)
{
	++RestartRequestCount;
	LastRestartRequest.bWarn = bWarn;
	LastRestartRequest.OverrideRestartCommandLine = InOverrideRestartCommandLine;
	UE_LOG(LogUnrealEdMisc, Log, TEXT("Editor restart requested (warn=%d); the headless editor does not relaunch itself."), bWarn ? 1 : 0);
}
