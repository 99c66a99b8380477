#pragma once

#include "HAL/Platform.h"

enum
{
	// Asks the allocator for its natural alignment: 16 bytes for every block.
	DEFAULT_ALIGNMENT = 0
};
