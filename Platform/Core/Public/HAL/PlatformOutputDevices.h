#pragma once

#include "GenericPlatform/GenericPlatformOutputDevices.h"

using FPlatformOutputDevices = FGenericPlatformOutputDevices;
