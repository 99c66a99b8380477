#pragma once

#include "CoreMinimal.h"

class FJsonValue;
class SWebBrowser;
class UObject;

/**
 * Controls of the headless browser engine, for tests and the editor's page channel (the engine has no such
 * thing: its browser engine is a real one). All on the game thread.
 */
class WEBBROWSER_API FHeadlessWebBrowser
{
public:
	/** Switches the browser engine on or off; IWebBrowserModule::IsWebModuleAvailable answers it. On at start. */
	static void SetWebModuleAvailable(bool bAvailable);
	static bool IsWebModuleAvailable();

	/** Every live SWebBrowser, oldest first. */
	static TArray<TSharedRef<SWebBrowser>> GetLiveBrowsers();
	/** The live browser with this headless id, or null. */
	static TSharedPtr<SWebBrowser> FindLiveBrowser(int32 HeadlessId);

	/**
	 * Calls Object's reflected function FunctionName (any letter case) as a page's script would: Arguments by
	 * position, a JSON string for an FString parameter, a boolean for a bool and a whole number for an int32.
	 * OutResult is the result as a JSON value (null for a function without one). A wrong name, count or type is
	 * refused with OutError and calls nothing.
	 */
	static bool CallFunction(UObject* Object, const FString& FunctionName, const TArray<TSharedPtr<FJsonValue>>& Arguments, TSharedPtr<FJsonValue>& OutResult,
		FString& OutError);

private:
	friend class SWebBrowser;
	/** Lists a new widget; returns its headless id. */
	static int32 Register(SWebBrowser* Browser);
	static void Unregister(SWebBrowser* Browser);
};
