#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

/**
 * An output device on the global log that turns the plug-in's own warnings and errors (categories whose name
 * begins with "LogOrlixAI", any case, except the bug-report dialog's LogOrlixAIBugReport) into "log_warning" and "log_error" telemetry events, their message sanitised
 * and cut to 2000 characters. Installed by OrlixAITelemetry::Initialize, removed and deleted by Shutdown.
 */
class FOrlixAILogForwarder : public FOutputDevice
{
public:
	virtual ~FOrlixAILogForwarder() override = default;
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
};
