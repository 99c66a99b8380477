#pragma once

#include "Unix/UnixPlatformMutex.h"
