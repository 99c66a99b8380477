#pragma once

#include "CoreTypes.h"
#include "Linux/LinuxPlatformOutputDevices.h"
