#pragma once

#include "CoreMinimal.h"
#include "SWebBrowserView.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/SCompoundWidget.h"

class FJsonValue;
class UObject;
struct FWebNavigationRequest;

/** Headless: one thing the widget was asked to do to its page, in the order asked. */
struct FHeadlessPageAction
{
	enum class EKind
	{
		LoadURL,
		LoadString,
		Script,
	};

	EKind Kind = EKind::Script;
	/** The address loaded (the dummy address for LoadString); empty for a script. */
	FString URL;
	/** The page text of LoadString or the script's text; empty for LoadURL. */
	FString Text;
};

/**
 * A widget that shows a web page. Headless: nothing is rendered; the widget records the addresses and texts it was
 * asked to load and the scripts it was asked to run (in order) and keeps the objects bound into the page. A driver
 * (tests, the editor's page channel) plays the page's part: it completes loads (firing OnLoadCompleted as a real
 * page would), writes console messages, asks navigation and pop-up decisions and calls the bound objects'
 * functions by name. Every live widget is listed by FHeadlessWebBrowser.
 */
class SWebBrowser : public SCompoundWidget
{
public:
	/** Asked before the browser navigates to Url; returning true cancels the navigation. */
	DECLARE_DELEGATE_RetVal_TwoParams(bool, FOnBeforeBrowse, const FString& /*Url*/, const FWebNavigationRequest& /*Request*/);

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
		SLATE_ARGUMENT(int, BrowserFrameRate)
		SLATE_EVENT(FSimpleDelegate, OnLoadCompleted)
		SLATE_EVENT(FOnConsoleMessageDelegate, OnConsoleMessage)
		SLATE_EVENT(FOnBeforeBrowse, OnBeforeNavigation)
		SLATE_EVENT(FOnBeforePopupDelegate, OnBeforePopup)
	SLATE_END_ARGS()

	WEBBROWSER_API SWebBrowser();
	WEBBROWSER_API ~SWebBrowser() override;

	WEBBROWSER_API void Construct(const FArguments& InArgs);

	WEBBROWSER_API void LoadURL(FString NewURL);
	WEBBROWSER_API void LoadString(FString Contents, FString DummyURL);
	/** The current page's address. */
	FString GetUrl() const { return LoadedURL; }
	/** True once the current page has finished loading. */
	bool IsLoaded() const { return bLoaded; }
	/** Runs the script in the page. */
	WEBBROWSER_API void ExecuteJavascript(const FString& ScriptText);
	/** Exposes Object to the page's scripts as window.ue.<name in lower case>; binding a name again replaces it. */
	WEBBROWSER_API void BindUObject(const FString& Name, UObject* Object, bool bIsPermanent = true);
	WEBBROWSER_API void UnbindUObject(const FString& Name, UObject* Object = nullptr, bool bIsPermanent = true);

	// --- Headless driver ------------------------------------------------------------------------------------

	/** The id the page channel names this widget by; unique in the process. */
	int32 GetHeadlessId() const { return HeadlessId; }
	/** The page has finished loading; fires OnLoadCompleted. */
	ORLIX_STANDIN_API void NotifyLoadCompleted();
	/** The page writes a message to its console; fires OnConsoleMessage. */
	ORLIX_STANDIN_API void NotifyConsoleMessage(const FString& Message, const FString& Source, int32 Line, EWebBrowserConsoleLogSeverity Severity);
	/** The page is about to navigate to Url: true when OnBeforeNavigation cancels it (no handler: it goes ahead). */
	ORLIX_STANDIN_API bool NotifyBeforeNavigation(const FString& Url, const FWebNavigationRequest& Request);
	/** The page is about to open a pop-up: true when OnBeforePopup handles it (no handler: not handled). */
	ORLIX_STANDIN_API bool NotifyBeforePopup(const FString& Url, const FString& Frame);
	/**
	 * The page calls window.ue.<ObjectName>.<FunctionName>(Arguments...): finds the bound object and its reflected
	 * function by name in any letter case and calls it with the positional string, boolean and number arguments.
	 * OutResult is the function's result (null for none). False with OutError when the object or the function
	 * is unknown or the arguments do not fit.
	 */
	ORLIX_STANDIN_API bool CallBoundFunction(const FString& ObjectName, const FString& FunctionName, const TArray<TSharedPtr<FJsonValue>>& Arguments,
		TSharedPtr<FJsonValue>& OutResult, FString& OutError);

	/** Loads and scripts, oldest first. */
	const TArray<FHeadlessPageAction>& GetPageActions() const { return PageActions; }
	/** The scripts run, oldest first. */
	const TArray<FString>& GetExecutedScripts() const { return ExecutedScripts; }
	/** The address last loaded (the dummy address for text). */
	const FString& GetLoadedURL() const { return LoadedURL; }
	/** The text last loaded with LoadString; empty after LoadURL. */
	const FString& GetLoadedContents() const { return LoadedContents; }
	/** The names bound with BindUObject, in order. */
	const TArray<FString>& GetBoundObjectNames() const { return BoundObjectNames; }
	/** The object bound under Name (any letter case), or null. */
	ORLIX_STANDIN_API UObject* FindBoundObject(const FString& Name) const;
	/** The construction arguments, for tests of how the widget was set up. */
	const FArguments& GetConstructionArguments() const { return ConstructionArguments; }

private:
	FArguments ConstructionArguments;
	int32 HeadlessId = 0;
	bool bLoaded = false;
	FString LoadedURL;
	FString LoadedContents;
	TArray<FHeadlessPageAction> PageActions;
	TArray<FString> ExecutedScripts;
	TArray<FString> BoundObjectNames;
	TMap<FString, TWeakObjectPtr<UObject>> BoundObjects;
};
