#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Widgets/SCompoundWidget.h"

class UObject;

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

DECLARE_DELEGATE_ThreeParams(FOnConsoleMessageDelegate, const FString& /*Message*/, const FString& /*Source*/, int32 /*Line*/);

/**
 * A widget that shows a web page. Headless: nothing is rendered; the widget records the address or text it was
 * asked to load, the scripts it was asked to run (in order) and the objects bound into the page. The page
 * "loads" when the host or a test calls NotifyLoadCompleted, which fires OnLoadCompleted as a real page would.
 */
class WEBBROWSER_API SWebBrowser : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWebBrowser)
		: _InitialURL(TEXT("https://www.google.com"))
		, _ShowControls(true)
		, _ShowAddressBar(false)
		, _ShowErrorMessage(true)
		, _SupportsTransparency(false)
		, _SupportsThumbMouseButtonNavigation(true)
		, _ShowInitialThrobber(true)
		, _BackgroundColor(255, 255, 255, 255)
		, _BrowserFrameRate(24)
	{
	}
		SLATE_ARGUMENT(FString, InitialURL)
		SLATE_ARGUMENT(bool, ShowControls)
		SLATE_ARGUMENT(bool, ShowAddressBar)
		SLATE_ARGUMENT(bool, ShowErrorMessage)
		SLATE_ARGUMENT(bool, SupportsTransparency)
		SLATE_ARGUMENT(bool, SupportsThumbMouseButtonNavigation)
		SLATE_ARGUMENT(bool, ShowInitialThrobber)
		SLATE_ARGUMENT(FColor, BackgroundColor)
		SLATE_ARGUMENT(int32, BrowserFrameRate)
		SLATE_EVENT(FSimpleDelegate, OnLoadCompleted)
		SLATE_EVENT(FOnConsoleMessageDelegate, OnConsoleMessage)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void LoadURL(FString NewURL);
	void LoadString(FString Contents, FString DummyURL);
	/** Runs the script in the page. */
	void ExecuteJavascript(const FString& ScriptText);
	/** Exposes Object to the page's scripts under Name. */
	void BindUObject(const FString& Name, UObject* Object, bool bIsPermanent = true);

	/** Headless: the page has finished loading; fires OnLoadCompleted. */
	void NotifyLoadCompleted();
	/** Headless record of the scripts run, oldest first. */
	const TArray<FString>& GetExecutedScripts() const { return ExecutedScripts; }
	/** Headless: the address last loaded (the dummy address for text). */
	const FString& GetLoadedURL() const { return LoadedURL; }
	/** Headless: the names bound with BindUObject, in order. */
	const TArray<FString>& GetBoundObjectNames() const { return BoundObjectNames; }

private:
	FSimpleDelegate OnLoadCompleted;
	FOnConsoleMessageDelegate OnConsoleMessage;
	FString LoadedURL;
	TArray<FString> ExecutedScripts;
	TArray<FString> BoundObjectNames;
};
