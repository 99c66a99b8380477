/*
 * Gives the module's sources shared log categories to write under; none is exported with
 * ORLIXAI_API, so another module cannot link to them in a modular build.
 */
#pragma once

#include "CoreMinimal.h"

// The plug-in's log categories, one per part; each is defined once in OrlixAILog.cpp.
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAI, Log, All);
// Verbose lines stay hidden at the default Log level until raised, as with "Log LogOrlixAIAgent
// Verbose" in the console; All keeps them compiled in.
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIAgent, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIOpenAIProvider, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIOpenAIStream, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIKeyStore, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAISession, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIServerAuth, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAILayout, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIAuth, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAITelemetry, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIUpdater, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIPanel, Log, All);
// The bug-report dialog.
DECLARE_LOG_CATEGORY_EXTERN(LogOrlixAIBugReport, Log, All);
