#pragma once

#include "CoreMinimal.h"

/** What the page's onInitialState receives, in the order of its twelve arguments. */
struct FOrlixAIInitialState
{
	/** Package path of the focused Blueprint; empty when none. */
	FString ActiveBlueprintPath;
	bool bServerRunning = false;
	/** The configured model's provider has a key. */
	bool bHasApiKey = false;
	FString ModelDisplayName;
	/** "disabled", "enabled" or "adaptive". */
	FString ThinkingMode;
	/** "Off", "Budget" or "Adaptive". */
	FString ThinkingModeDisplayName;
	int32 ThinkingBudgetTokens = 0;
	/** "low", "medium", "high", "xhigh" or "max". */
	FString EffortLevel;
	bool bSignedIn = false;
	FString Email;
	bool bConsentKnown = false;
	bool bConsented = false;
};

/**
 * The scripts the editor runs in the chat page. Each is one statement that calls a global callback of the page
 * only when the page defines it ("window.onX && window.onX(...)"). Every text argument is written by QuoteString,
 * so the page receives exactly the text the editor holds, whatever it contains.
 */
namespace OrlixAIPageScript
{
	/**
	 * Text as a single-quoted script string literal: backslash, both quotes, CR, LF and tab escaped, every other
	 * control character, U+2028, U+2029 and unpaired surrogate halves written as \uXXXX; everything else unchanged.
	 */
	ORLIXAI_API FString QuoteString(const FString& Text);

	/** The call of onInitialState with its twelve arguments. */
	ORLIXAI_API FString InitialStateCall(const FOrlixAIInitialState& State);
	/** onBlueprintChanged with the focused Blueprint's package path ('' when none). */
	ORLIXAI_API FString BlueprintChangedCall(const FString& BlueprintPath);
	/** onAgentEvent with the event's type and its JSON object text. */
	ORLIXAI_API FString AgentEventCall(const FString& Type, const FString& EventJson);
	/** onUserMessageBroadcast with the user's message. */
	ORLIXAI_API FString UserMessageBroadcastCall(const FString& Text);
	/** onSessionIdAssigned with the run's session id. */
	ORLIXAI_API FString SessionIdAssignedCall(const FString& SessionId);
	/** onUpdateInstallResult with {ok:..., error:'...'}. */
	ORLIXAI_API FString UpdateInstallResultCall(bool bOk, const FString& Error);
	/** onClipboardImage with {filename:'...', path:'file://...'} for the saved image at AbsolutePath. */
	ORLIXAI_API FString ClipboardImageCall(const FString& Filename, const FString& AbsolutePath);
}
