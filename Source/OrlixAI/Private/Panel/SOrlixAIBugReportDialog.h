#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Styling/SlateTypes.h"
#include "Templates/Function.h"
#include "Widgets/SCompoundWidget.h"

class SButton;
class SCheckBox;
class SMultiLineEditableTextBox;
class STextBlock;

/**
 * The bug-report window: the user describes a problem and sends it to the product's backend with their stored
 * sign-in, optionally with the full log of the current chat session (its oldest entries cut to bound its size).
 * The dialog shows a live character counter, a size preview of the log, and the outcome in a status line; it
 * closes itself 2 seconds after a success. It lives as long as its window; a reply that arrives later is dropped.
 */
class SOrlixAIBugReportDialog : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOrlixAIBugReportDialog) {}
		/** The session whose log may be attached; may be empty. */
		SLATE_ARGUMENT(FString, SessionId)
	SLATE_END_ARGS()

	~SOrlixAIBugReportDialog() override = default;

	void Construct(const FArguments& InArgs);

	/** Opens a window holding a new dialog for that session (a native child of the active top-level window when there is one). */
	static void OpenAsWindow(const FString& SessionId);

	/** The wait before a reported dialog closes, run on a pool worker; tests replace it to decide when it ends. */
	static void SetAutoCloseWaitForTesting(TFunction<void(double)> InWait);

	static constexpr int32 MaxDescriptionChars = 10000;

private:
	void OnDescriptionChanged(const FText& NewText);
	void OnIncludeTelemetryChanged(ECheckBoxState NewState);
	FReply OnSubmitClicked();
	FReply OnCancelClicked();
	void UpdateCharCounter();
	void UpdateTelemetryPreview();
	void EnsureTelemetryCached();
	void SetStatusMessage(const FString& Message, bool bIsError);
	void SetButtonsEnabled(bool bEnabled);
	void DispatchSubmit(const FString& Description, bool bAttachTelemetry);
	/** Game thread: the backend's answer to the report (no connection when bConnected is false). */
	void HandleSubmitResponse(bool bConnected, int32 ResponseCode, const FString& ResponseBody);
	void CloseHostingWindow();

	FString SessionId;
	bool bSubmitting = false;
	TSharedPtr<SMultiLineEditableTextBox> DescriptionBox;
	TSharedPtr<SCheckBox> IncludeTelemetryCheckBox;
	TSharedPtr<STextBlock> CharCounterText;
	TSharedPtr<STextBlock> TelemetryPreviewText;
	TSharedPtr<STextBlock> StatusText;
	TSharedPtr<SButton> SubmitButton;
	TSharedPtr<SButton> CancelButton;
	int32 CachedEntryCount = 0;
	int32 CachedTelemetryChars = 0;
	bool bTelemetryCached = false;
};
