#pragma once

#include "CoreTypes.h"
#include "Logging/LogMacros.h"

class FFeedbackContext;
class FOutputDeviceError;
class FOutputDeviceRedirector;

CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);

// The base name of the project file (FPaths::SetProjectFilePath), cut to the buffer; empty without a project.
extern CORE_API TCHAR GInternalProjectName[64];

// The process-wide log redirector.
CORE_API FOutputDeviceRedirector* GetGlobalLogSingleton();
#define GLog GetGlobalLogSingleton()

// True on the game thread: the process's main thread, which initialised Core and pumps the game-thread
// task queue.
CORE_API bool IsInGameThread();

// Set when the host program has been asked to shut down; read it through IsEngineExitRequested.
UE_DEPRECATED(4.24, "Use IsEngineExitRequested() and RequestEngineExit(ReasonString) instead of GIsRequestingExit.")
extern CORE_API bool GIsRequestingExit;

FORCEINLINE bool IsEngineExitRequested()
{
	PRAGMA_DISABLE_DEPRECATION_WARNINGS
	return GIsRequestingExit;
	PRAGMA_ENABLE_DEPRECATION_WARNINGS
}

CORE_API void RequestEngineExit(const TCHAR* ReasonString);

// The stand-in always runs as the editor.
extern CORE_API bool GIsEditor;

// Warnings of editor operations (to the log) and fatal errors (logged, then the process stops).
extern CORE_API FFeedbackContext* GWarn;
extern CORE_API FOutputDeviceError* GError;
