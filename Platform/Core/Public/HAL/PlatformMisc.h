#pragma once

#include "GenericPlatform/GenericPlatformMisc.h"

using FPlatformMisc = FGenericPlatformMisc;
