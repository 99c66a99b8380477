#pragma once

#include "Unix/UnixPlatformOutputDevices.h"
