#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

/** The embedded web browser's module. Headless: its browser engine is available unless FHeadlessWebBrowser switches it off. */
class WEBBROWSER_API IWebBrowserModule : public IModuleInterface
{
public:
	static IWebBrowserModule& Get();
	static bool IsAvailable();

	/** True when the browser engine could start, so that SWebBrowser widgets show pages. */
	virtual bool IsWebModuleAvailable() const = 0;
};
