#pragma once

#include "CoreTypes.h"
#include "Misc/OutputDevice.h"

// Where editor operations report warnings and errors (GWarn); lines go on to the log.
class FFeedbackContext : public FOutputDevice
{
public:
	CORE_API void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
};
