/*
 * Declares the log category that HttpModule.cpp defines for the module.
 */
#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All);
