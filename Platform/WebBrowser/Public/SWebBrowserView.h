#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

struct FWebNavigationRequest;
enum class EWebBrowserConsoleLogSeverity;

/** Asked before the page opens a pop-up window for Url in the named frame; returning true handles (and so suppresses) it. */
DECLARE_DELEGATE_RetVal_TwoParams(bool, FOnBeforePopupDelegate, FString /*Url*/, FString /*Frame*/);
/** A message the page wrote to its console, with the script's source address and line. */
DECLARE_DELEGATE_FourParams(FOnConsoleMessageDelegate, const FString& /*Message*/, const FString& /*Source*/, int32 /*Line*/, EWebBrowserConsoleLogSeverity /*Severity*/);
