#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Panel/OrlixAIBridge.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SWebBrowser;
enum class EWebBrowserConsoleLogSeverity;
struct FWebNavigationRequest;

/**
 * The chat panel that fills the assistant's tab: a web page in the engine's embedded browser under a small toolbar
 * (documentation, API keys, bug report). It registers with the module while it lives, so that the module's
 * broadcasts reach it, and is the only way scripts reach its page: scripts sent before the page has loaded wait in
 * order and run once it has. It owns the page's script bridge, pushes the page's initial state, re-checks the
 * stored sign-in every 300 seconds and tells the page which Blueprint the user is editing. Game thread only.
 */
class SOrlixAIPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOrlixAIPanel) {}
	SLATE_END_ARGS()

	virtual ~SOrlixAIPanel() override;

	/** Builds the widget and loads the page; without a usable browser module the panel shows a message only and stays unregistered. */
	void Construct(const FArguments& InArgs);

	/** Prepares the page (placeholders filled in), writes it to the project's saved folder and loads it. */
	void LoadHTML();
	/** Runs the script in the page at once when it has loaded, else queues it until it has. */
	void ExecuteJavascriptSafe(const FString& Script);
	/** Sends the page the user's current state: focus, server, key, model settings, sign-in and consent. */
	void PushInitialState();
	/** A panel run has ended; the page is told on the next tick after it has loaded. bHasNext: a queued message starts next. */
	void NotifyAgentStopped(bool bHasNext);

	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	/** Follows the Blueprint editor opened most recently: updates ActiveBlueprintPath. */
	void DetectFocusedBlueprint();

	/** Launches a run in the current session, with the focused Blueprint as its reference when asked. */
	void LaunchAgentFromWeb(const FString& Text, bool bIncludeBlueprint, const FString& ImagesJson);
	/** Launches a run in the current session with the page's reference list. */
	void LaunchAgentWithRefs(const FString& Text, const FString& RefsJson, const FString& ImagesJson);
	/** The one-element reference list of a focused Blueprint: its path, its short name, class "Blueprint", focused. */
	static FString MakeFocusedBlueprintRefsJson(const FString& BlueprintPath);
	/** Stops the running agent (waits up to 5 seconds for it). */
	void AbortAgent();

	/** The embedded browser; empty when the browser module is unavailable. */
	TSharedPtr<SWebBrowser> WebBrowser;
	/** Set once the page has finished loading; never cleared. */
	bool bPageLoaded = false;
	/** Scripts waiting for the page, in arrival order. */
	TArray<FString> PendingScripts;
	/** The "Loading..." cover over the browser. */
	TSharedPtr<SWidget> LoadingOverlay;
	/** The page's script bridge; this reference keeps it alive. */
	TStrongObjectPtr<UOrlixAIBridge> Bridge;
	/** A run has ended and the page has not been told yet. */
	bool bPendingAgentStopped = false;
	/** With bPendingAgentStopped: a queued message is about to start. */
	bool bPendingAgentHasNext = false;
	/** Package path of the focused Blueprint (no object name); empty when none. */
	FString ActiveBlueprintPath;
	/** Seconds since the last focused-Blueprint poll. */
	float FocusPollTimer = 0.0f;
	/** The Blueprint package paths open in an editor at the last poll, in the editor's order. */
	TArray<FString> LastEditedBlueprints;
	/** Seconds since the last periodic sign-in check. */
	float ValidationTimer = 0.0f;

private:
	TSharedRef<SWidget> BuildToolbar();
	TSharedRef<SWidget> BuildLoadingOverlay();
	FReply HandleDocsClicked();
	FReply HandleKeystoreClicked();
	FReply HandleReportBugClicked();

	/** The browser's load-completed event: the page work runs as a game-thread task that holds the panel weakly. */
	void HandleLoadCompleted();
	/** The page has loaded: bridge bound, queued scripts run in order, initial state pushed, sign-in checked. */
	void OnPageLoaded();
	/** The page's console goes to the log: errors and warnings with their source and line. */
	void HandleConsoleMessage(const FString& Message, const FString& Source, int32 Line, EWebBrowserConsoleLogSeverity Severity);
	/** The browser is about to navigate: true keeps it on the prepared page; http(s) addresses open in the system's browser. */
	bool HandleBeforeNavigation(const FString& Url, const FWebNavigationRequest& Request);
	/** The page asks for a pop-up: always suppressed; http(s) addresses open in the system's browser. */
	bool HandleBeforePopup(FString Url, FString Frame);

	/** The address the prepared page was loaded under ("file://..." or "about:orlixai"); the error page's when that loaded. */
	FString PageUrl;
};
