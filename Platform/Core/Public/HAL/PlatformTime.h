#pragma once

#include "CoreTypes.h"
#include "Linux/LinuxPlatformTime.h"
