#pragma once

#include "CoreMinimal.h"

// What every platform's application services share; the clipboard is the platform's own
// (Linux/LinuxPlatformApplicationMisc.h).
struct FGenericPlatformApplicationMisc
{
};
