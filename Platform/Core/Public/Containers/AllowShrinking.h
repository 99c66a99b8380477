#pragma once

#include "CoreTypes.h"

// Whether a container may give back memory when it loses elements.
enum class EAllowShrinking : uint8
{
	No,
	Yes,

	Default = Yes
};
