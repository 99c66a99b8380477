/*
 * Defines the log category that the module's start-up and shut-down messages use.
 */
#include "OrlixAILog.h"

DEFINE_LOG_CATEGORY(LogOrlixAI);
