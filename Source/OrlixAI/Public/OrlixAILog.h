#pragma once

#include "CoreMinimal.h"

// The plug-in's log categories, one per part; each is defined once in OrlixAILog.cpp.
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAI, Log, All);
