#pragma once

#include "CoreTypes.h"
#include "HAL/PThreadsRecursiveMutex.h"

namespace UE
{
	using FPlatformRecursiveMutex = FPThreadsRecursiveMutex;
}
