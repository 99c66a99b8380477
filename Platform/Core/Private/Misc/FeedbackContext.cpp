/*
 * Forwards both global devices to GLog; the error device logs everything as Fatal and then ends
 * the process.
 */
#include "Misc/FeedbackContext.h"
#include "CoreMinimal.h"
#include "Misc/OutputDeviceError.h"
#include "Misc/OutputDeviceRedirector.h"
#include <cstdlib>

namespace
{
	FFeedbackContext FeedbackContext;
	FOutputDeviceError ErrorDevice;
}

FFeedbackContext* GWarn = &FeedbackContext;
FOutputDeviceError* GError = &ErrorDevice;

void FFeedbackContext::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	GLog->Serialize(V, Verbosity, Category);
}

void FOutputDeviceError::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	GLog->Serialize(V, ELogVerbosity::Fatal, Category);
	// Abort runs no destructors or exit handlers, so pending log lines must be written out first.
	GLog->Flush();
	std::abort();
}
