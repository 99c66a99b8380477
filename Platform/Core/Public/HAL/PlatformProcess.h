#pragma once

#include "CoreTypes.h"
#include "Linux/LinuxPlatformProcess.h"
