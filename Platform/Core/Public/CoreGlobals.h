#pragma once

#include "CoreTypes.h"

class FFeedbackContext;
class FOutputDeviceError;

// True on the game thread: the process's main thread, which initialised Core and pumps the game-thread
// task queue.
CORE_API bool IsInGameThread();

// Set when the host program has been asked to shut down.
extern CORE_API bool GIsRequestingExit;
CORE_API bool IsEngineExitRequested();
CORE_API void RequestEngineExit(const TCHAR* ReasonString);

// The stand-in always runs as the editor.
extern CORE_API bool GIsEditor;

// Warnings of editor operations (to the log) and fatal errors (logged, then the process stops).
extern CORE_API FFeedbackContext* GWarn;
extern CORE_API FOutputDeviceError* GError;
