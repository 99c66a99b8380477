#pragma once

#include "CoreTypes.h"
#include "Misc/OutputDevice.h"

// Hands every line to each registered device, in registration order, one line at a time.
class FOutputDeviceRedirector final : public FOutputDevice
{
public:
	// The process-wide redirector (GLog); a console device writing to standard error is registered from the start.
	static CORE_API FOutputDeviceRedirector* Get();

	CORE_API void AddOutputDevice(FOutputDevice* OutputDevice);
	CORE_API void RemoveOutputDevice(FOutputDevice* OutputDevice);
	CORE_API bool IsRedirectingTo(FOutputDevice* OutputDevice);
	CORE_API void Serialize(const TCHAR* Data, ELogVerbosity::Type Verbosity, const FName& Category) final;
	CORE_API void Flush() final;
	CORE_API void TearDown() final;
};
