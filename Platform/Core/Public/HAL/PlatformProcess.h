#pragma once

#include "GenericPlatform/GenericPlatformProcess.h"

using FPlatformProcess = FGenericPlatformProcess;
