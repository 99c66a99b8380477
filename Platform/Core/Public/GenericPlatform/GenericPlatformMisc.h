#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// What every platform's miscellany shares; the environment, the login and exiting are the platform's own
// (Unix/UnixPlatformMisc.h).
struct FGenericPlatformMisc
{
	static CORE_API uint32 GetLastError();
	static void NormalizePath(FString& InPath) {}
	static const TCHAR* GetDefaultPathSeparator() { return TEXT("/"); }
};
