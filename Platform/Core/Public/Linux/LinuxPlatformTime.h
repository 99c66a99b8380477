#pragma once

#include "Unix/UnixPlatformTime.h"
