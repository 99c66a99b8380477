#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SWebBrowser;

/**
 * The chat panel that fills the assistant's tab: a web page in the engine's embedded browser. It registers
 * with the module while it lives, so that the module's broadcasts reach it, and is the only way scripts reach
 * its page: scripts sent before the page has loaded wait in order and run once it has. Game thread only.
 */
class SOrlixAIPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOrlixAIPanel) {}
	SLATE_END_ARGS()

	virtual ~SOrlixAIPanel() override;

	/** Builds the browser and registers with the module; without a usable browser module the panel stays unregistered. */
	void Construct(const FArguments& InArgs);

	/** Runs the script in the page at once when it has loaded, else queues it until it has. */
	void ExecuteJavascriptSafe(const FString& Script);
	/** A panel run has ended; the page is told on the next tick after it has loaded. bHasNext: a queued message starts next. */
	void NotifyAgentStopped(bool bHasNext);

	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	/** The embedded browser; empty when the browser module is unavailable. */
	TSharedPtr<SWebBrowser> WebBrowser;
	/** Set once the page has finished loading; never cleared. */
	bool bPageLoaded = false;
	/** Scripts waiting for the page, in arrival order. */
	TArray<FString> PendingScripts;
	/** A run has ended and the page has not been told yet. */
	bool bPendingAgentStopped = false;
	/** With bPendingAgentStopped: a queued message is about to start. */
	bool bPendingAgentHasNext = false;

private:
	/** The browser's load-completed event: the page work runs as a game-thread task that holds the panel weakly. */
	void HandleLoadCompleted();
	/** The page has loaded: scripts run at once from now on, and the queued ones run in order. */
	void OnPageLoaded();
};
