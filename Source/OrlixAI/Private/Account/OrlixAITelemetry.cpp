#include "OrlixAITelemetry.h"

#include "OrlixAILog.h"

namespace OrlixAITelemetry
{
	namespace
	{
		bool bSendRuns = true;
		bool bSendToolCalls = true;
		bool bSendErrors = true;
		bool bSendCrashes = true;
		bool bConsentKnown = false;
		bool bConsented = false;
	}

	void UpdatePrefs(bool bRuns, bool bToolCalls, bool bErrors, bool bCrashes)
	{
		bSendRuns = bRuns;
		bSendToolCalls = bToolCalls;
		bSendErrors = bErrors;
		bSendCrashes = bCrashes;
		UE_LOG(LogOrlixAITelemetry, Verbose, TEXT("Telemetry prefs updated: runs=%d tool_calls=%d errors=%d crashes=%d"), bRuns ? 1 : 0, bToolCalls ? 1 : 0,
			bErrors ? 1 : 0, bCrashes ? 1 : 0);
	}

	void UpdateConsent(bool bInConsented)
	{
		bConsentKnown = true;
		bConsented = bInConsented;
		UE_LOG(LogOrlixAITelemetry, Verbose, TEXT("Telemetry consent updated: known=1 consented=%d"), bInConsented ? 1 : 0);
	}

	bool IsConsentKnown()
	{
		return bConsentKnown;
	}

	bool HasConsented()
	{
		return bConsented;
	}
}
