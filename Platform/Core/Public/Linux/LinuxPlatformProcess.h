#pragma once

#include "HAL/Platform.h"
#include "Unix/UnixPlatformProcess.h"

struct FLinuxPlatformProcess : public FUnixPlatformProcess
{
	// The folder of the running executable, with a trailing "/".
	static CORE_API const TCHAR* BaseDir();
};

typedef FLinuxPlatformProcess FPlatformProcess;
