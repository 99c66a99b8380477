#pragma once

#include "CoreMinimal.h"

/** The output devices the platform gives the log. */
struct CORE_API FGenericPlatformOutputDevices
{
	/** The full name of the file the editor's log writes: "<Project>/Saved/Logs/<ProjectName>.log". */
	static FString GetAbsoluteLogFilename();
};
