#include "HAL/PlatformTime.h"

std::atomic<double> FPlatformTime::SecondsOffsetForTesting{0.0};
