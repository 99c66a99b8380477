#pragma once

#include "CoreMinimal.h"

/** Severity of a message the page wrote to its console. */
enum class EWebBrowserConsoleLogSeverity
{
	Default,
	Verbose,
	Debug,
	Info,
	Warning,
	Error,
	Fatal,
};

/** What kind of navigation the page is about to make. */
struct FWebNavigationRequest
{
	bool bIsRedirect = false;
	bool bIsMainFrame = true;
	bool bIsExplicitTransition = false;
};

/** Asked before the browser navigates to Url; returning true cancels the navigation. */
DECLARE_DELEGATE_RetVal_TwoParams(bool, FOnBeforeBrowse, const FString& /*Url*/, const FWebNavigationRequest& /*Request*/);
/** Asked before the page opens a pop-up window for Url in the named frame; returning true handles (and so suppresses) it. */
DECLARE_DELEGATE_RetVal_TwoParams(bool, FOnBeforePopupDelegate, FString /*Url*/, FString /*Frame*/);
/** A message the page wrote to its console, with the script's source address and line. */
DECLARE_DELEGATE_FourParams(FOnConsoleMessageDelegate, const FString& /*Message*/, const FString& /*Source*/, int32 /*Line*/, EWebBrowserConsoleLogSeverity /*Severity*/);
