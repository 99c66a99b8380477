#pragma once

#include "HAL/Platform.h"

// Reference counting is always thread safe here; the mode parameter is kept for source compatibility.
enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	ThreadSafe = 1
};

template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedFromThis;
