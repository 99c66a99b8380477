/*
 * Gives the Unix miscellany the name FPlatformMisc, adding nothing to it.
 */
#pragma once

#include "Unix/UnixPlatformMisc.h"

struct FLinuxPlatformMisc : public FUnixPlatformMisc
{
};

typedef FLinuxPlatformMisc FPlatformMisc;
