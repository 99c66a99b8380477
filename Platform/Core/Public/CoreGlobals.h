#pragma once

#include "CoreTypes.h"

class FFeedbackContext;
class FOutputDeviceError;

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
