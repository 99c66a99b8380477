#pragma once

#include "CoreMinimal.h"
#include "SWebBrowser.h"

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
