#pragma once

#include "CoreTypes.h"
#include "Misc/OutputDevice.h"

// Where fatal errors go (GError): the line is logged as fatal and the process stops, as in the engine.
class FOutputDeviceError : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
};
