#include "Account/OrlixAILogForwarder.h"

#include "Account/OrlixAITelemetryPrivate.h"
#include "Dom/JsonObject.h"
#include "OrlixAILog.h"
#include "OrlixAITelemetry.h"

namespace
{
	constexpr int32 LogForwarderMessageChars = 2000;

	/**
	 * Set while this thread forwards a line. Reporting can log in the plug-in's categories itself (a refused
	 * backend origin, an unwritable file); such a line is not forwarded again, which would recurse without end.
	 */
	thread_local bool bLogForwarderBusy = false;

	/** The plug-in's categories whose lines go to telemetry: all but the bug-report dialog's, which stays on this machine. */
	bool IsForwardedCategory(const FName& Category)
	{
		return Category.ToString().StartsWith(TEXT("LogOrlixAI"), ESearchCase::IgnoreCase) && Category != LogOrlixAIBugReport.GetCategoryName();
	}
}

void FOrlixAILogForwarder::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	const bool bError = Verbosity == ELogVerbosity::Error;
	if ((!bError && Verbosity != ELogVerbosity::Warning) || bLogForwarderBusy || !IsForwardedCategory(Category))
	{
		return;
	}
	bLogForwarderBusy = true;
	const TSharedRef<FJsonObject> Payload = MakeShared<FJsonObject>();
	Payload->SetStringField(TEXT("level"), bError ? TEXT("error") : TEXT("warning"));
	Payload->SetStringField(TEXT("category"), Category.ToString());
	Payload->SetStringField(TEXT("message"), OrlixAITelemetryInternal::SanitizeForTelemetry(V ? FString(V) : FString()).Left(LogForwarderMessageChars));
	OrlixAITelemetry::ReportEvent(bError ? TEXT("log_error") : TEXT("log_warning"), Payload);
	bLogForwarderBusy = false;
}
