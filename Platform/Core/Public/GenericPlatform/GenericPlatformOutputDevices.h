#pragma once

#include "CoreTypes.h"

// What every platform's output devices share; the log file's place is the platform's own
// (Unix/UnixPlatformOutputDevices.h).
struct FGenericPlatformOutputDevices
{
};
