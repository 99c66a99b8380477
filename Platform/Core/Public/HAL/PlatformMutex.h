#pragma once

#include "CoreTypes.h"
#include "Linux/LinuxPlatformMutex.h"
