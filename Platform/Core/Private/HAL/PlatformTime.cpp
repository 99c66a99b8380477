/*
 * Defines the static seconds offset of FUnixTime, which starts at zero.
 */
#include "HAL/PlatformTime.h"

std::atomic<double> FUnixTime::SecondsOffsetForTesting{0.0};
