#pragma once

#include "CoreTypes.h"
#include "Linux/LinuxPlatformApplicationMisc.h"
