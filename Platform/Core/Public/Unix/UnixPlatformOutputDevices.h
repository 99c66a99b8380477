#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformOutputDevices.h"

/** The output devices the platform gives the log. */
struct FUnixOutputDevices : public FGenericPlatformOutputDevices
{
	/** The full name of the file the editor's log writes: "<Project>/Saved/Logs/<ProjectName>.log". */
	static CORE_API FString GetAbsoluteLogFilename();
};

typedef FUnixOutputDevices FPlatformOutputDevices;
