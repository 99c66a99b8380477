#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"

// Editor-wide odds and ends. The headless editor cannot relaunch itself: a restart request is recorded.
class FUnrealEdMisc
{
public:
	UNREALED_API static FUnrealEdMisc& Get();

	// Asks the editor to close and start again, after a confirmation when bWarn is set.
	UNREALED_API void RestartEditor(bool bWarn = true, const TOptional<FString>& InOverrideRestartCommandLine = TOptional<FString>());

	// What the last restart request asked for; a test reads it.
	struct FRestartRequest
	{
		bool bWarn = false;
		TOptional<FString> OverrideRestartCommandLine;
	};
	int32 GetRestartRequestCountForTesting() const { return RestartRequestCount; }
	const FRestartRequest& GetLastRestartRequestForTesting() const { return LastRestartRequest; }

private:
	int32 RestartRequestCount = 0;
	FRestartRequest LastRestartRequest;
};
