#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

/** The embedded web browser's module. Headless: its browser engine is available unless FHeadlessWebBrowser switches it off. */
class IWebBrowserModule : public IModuleInterface
{
public:
	WEBBROWSER_API static IWebBrowserModule& Get();
	WEBBROWSER_API static bool IsAvailable();

	/** True when the browser engine could start, so that SWebBrowser widgets show pages. */
	virtual bool IsWebModuleAvailable() const = 0;
};
