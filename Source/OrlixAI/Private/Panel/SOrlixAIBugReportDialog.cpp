/*
 * Shows a window where the user describes a bug and may attach the session's log, then posts the
 * report as JSON to the backend. A click on Submit checks the text, locks the form and hands over
 * to DispatchSubmit; the reply comes back on the game thread to HandleSubmitResponse, which
 * unlocks the form and shows the error or closes the window after a short wait. bSubmitting covers
 * the time from click to reply and keeps a second request from starting. The callbacks hold the
 * dialog weakly, since the user may close it while they are pending.
 */
#include "Panel/SOrlixAIBugReportDialog.h"

#include "Async/Async.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformProcess.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/EngineVersion.h"
#include "OrlixAIAuth.h"
#include "OrlixAILog.h"
#include "OrlixAISessionStorage.h"
#include "Panel/OrlixAIBugReportTelemetry.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace OrlixAIBugReportDialogLook
{
	const FLinearColor GreyColor(0.6f, 0.6f, 0.6f, 1.0f);
	const FLinearColor ErrorColor(0.95f, 0.4f, 0.4f, 1.0f);
	const FLinearColor StatusColor(0.6f, 0.85f, 0.6f, 1.0f);
	const TCHAR* const ReportPath = TEXT("/api/v1/bugs/report");
	constexpr float RequestTimeoutSeconds = 30.0f;
	constexpr double AutoCloseDelaySeconds = 2.0;

	// Holds the wait before the window closes itself. It returns a reference to a function-local
	// static, so SetAutoCloseWaitForTesting can replace the default sleep.
	TFunction<void(double)>& AutoCloseWait()
	{
		static TFunction<void(double)> Wait = [](double Seconds) { FPlatformProcess::Sleep(static_cast<float>(Seconds)); };
		return Wait;
	}

	FString PrettyJson(const TSharedRef<FJsonObject>& Object)
	{
		FString Output;
		const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Output);
		// Serialize also closes the writer, so Output is complete when it is returned.
		FJsonSerializer::Serialize(Object, Writer);
		return Output;
	}

	// Wraps the entries in the order the storage returns them, which matters because
	// DropOldestToFit takes the front of the array as the oldest.
	TArray<TSharedPtr<FJsonValue>> LoadSessionEntriesAsValues(const FString& SessionId)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const TSharedPtr<FJsonObject>& Entry : FOrlixAISessionStorage::LoadAllEntries(SessionId))
		{
			Values.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Values;
	}

	// Empty when the plugin manager does not find the plugin; the report is then still sent, with
	// an empty version.
	FString PluginVersionName()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI"));
		return Plugin.IsValid() ? Plugin->GetDescriptor().VersionName : FString();
	}
}

void SOrlixAIBugReportDialog::SetAutoCloseWaitForTesting(TFunction<void(double)> InWait)
{
	// Affects only waits that start later, as HandleSubmitResponse copies the function when it
	// starts one.
	OrlixAIBugReportDialogLook::AutoCloseWait() = MoveTemp(InWait);
}

void SOrlixAIBugReportDialog::OpenAsWindow(const FString& SessionId)
{
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(FText::FromString(TEXT("Report a Bug")))
		.ClientSize(FVector2D(560, 380))
		.SizingRule(ESizingRule::UserSized)
		.SupportsMaximize(false)
		.SupportsMinimize(false)
		[
			SNew(SOrlixAIBugReportDialog).SessionId(SessionId)
		];
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	if (TSharedPtr<SWindow> ParentWindow = FSlateApplication::Get().GetActiveTopLevelWindow())
	{
		// As a native child the dialog stays above the window it was opened from; with no active
		// window it is added on its own.
		FSlateApplication::Get().AddWindowAsNativeChild(Window, ParentWindow.ToSharedRef());
	}
	else
	{
		FSlateApplication::Get().AddWindow(Window);
	}
}

void SOrlixAIBugReportDialog::Construct(const FArguments& InArgs)
{
	using namespace OrlixAIBugReportDialogLook;
	SessionId = InArgs._SessionId;
	// Without a session there is no log to attach: the check box is disabled and its label says
	// why.
	const bool bHasSession = !SessionId.IsEmpty();
	const TCHAR* const CheckBoxLabel = bHasSession ? TEXT("Include current session telemetry (will attach prompts, tool calls, and responses)")
												   : TEXT("Include current session telemetry (no active session)");

	// The widgets taken with SAssignNew are the ones the handlers read and update later. The
	// handlers are bound with CreateSP, which holds the dialog weakly, so its own child widgets do
	// not keep it alive.
	ChildSlot
	[
		SNew(SBorder)
			.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
			.Padding(FMargin(16))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
			[
				SNew(STextBlock)
					.Text(FText::FromString(TEXT("Report a Bug")))
					.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 14))
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 4)
			[
				SNew(STextBlock)
					.Text(FText::FromString(TEXT("Description")))
					.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 9))
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 4)
			[
				SNew(SBox)
					.MinDesiredWidth(480)
					.MinDesiredHeight(120)
				[
					SAssignNew(DescriptionBox, SMultiLineEditableTextBox)
						.AutoWrapText(true)
						.HintText(FText::FromString(TEXT("What went wrong? Steps to reproduce, what you expected, what happened.")))
						.OnTextChanged(FOnTextChanged::CreateSP(this, &SOrlixAIBugReportDialog::OnDescriptionChanged))
				]
			]
			+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Right).Padding(0, 0, 0, 12)
			[
				SAssignNew(CharCounterText, STextBlock)
					.Text(FText::FromString(FString::Printf(TEXT("0 / %d"), MaxDescriptionChars)))
					.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 8))
					.ColorAndOpacity(GreyColor)
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 2)
			[
				SAssignNew(IncludeTelemetryCheckBox, SCheckBox)
					.IsEnabled(bHasSession)
					.IsChecked(ECheckBoxState::Unchecked)
					.OnCheckStateChanged(FOnCheckStateChanged::CreateSP(this, &SOrlixAIBugReportDialog::OnIncludeTelemetryChanged))
				[
					SNew(STextBlock)
						.Text(FText::FromString(CheckBoxLabel))
						.AutoWrapText(true)
				]
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(22, 0, 0, 12)
			[
				SAssignNew(TelemetryPreviewText, STextBlock)
					.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 8))
					.ColorAndOpacity(GreyColor)
					.Visibility(EVisibility::Collapsed)
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
			[
				SAssignNew(StatusText, STextBlock)
					.AutoWrapText(true)
					.Visibility(EVisibility::Collapsed)
			]
			+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Right)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 8, 0)
				[
					SAssignNew(CancelButton, SButton)
						.Text(FText::FromString(TEXT("Cancel")))
						.OnClicked(FOnClicked::CreateSP(this, &SOrlixAIBugReportDialog::OnCancelClicked))
				]
				+ SHorizontalBox::Slot().AutoWidth()
				[
					SAssignNew(SubmitButton, SButton)
						.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("PrimaryButton")))
						.Text(FText::FromString(TEXT("Submit")))
						.OnClicked(FOnClicked::CreateSP(this, &SOrlixAIBugReportDialog::OnSubmitClicked))
				]
			]
		]
	];
}

void SOrlixAIBugReportDialog::OnDescriptionChanged(const FText& NewText)
{
	UpdateCharCounter();
}

void SOrlixAIBugReportDialog::OnIncludeTelemetryChanged(ECheckBoxState NewState)
{
	UpdateTelemetryPreview();
}

// Over-long text is not cut while typing; the counter only turns red, and OnSubmitClicked refuses
// it using the same length. That length counts TCHARs, so an emoji stored as a surrogate pair adds
// 2.
void SOrlixAIBugReportDialog::UpdateCharCounter()
{
	const int32 Length = DescriptionBox->GetText().ToString().Len();
	CharCounterText->SetText(FText::FromString(FString::Printf(TEXT("%d / %d"), Length, MaxDescriptionChars)));
	CharCounterText->SetColorAndOpacity(Length > MaxDescriptionChars ? OrlixAIBugReportDialogLook::ErrorColor : OrlixAIBugReportDialogLook::GreyColor);
}

void SOrlixAIBugReportDialog::UpdateTelemetryPreview()
{
	if (!IncludeTelemetryCheckBox->IsChecked() || SessionId.IsEmpty())
	{
		TelemetryPreviewText->SetVisibility(EVisibility::Collapsed);
		return;
	}
	// The log is read only once the box is ticked, so opening the dialog costs no file access for
	// it.
	EnsureTelemetryCached();
	const FString Suffix = CachedTelemetryChars > OrlixAIBugReportTelemetry::MaxTelemetryChars
		? FString::Printf(TEXT(" (will be truncated to ~%d KB)"), OrlixAIBugReportTelemetry::MaxTelemetryChars / 1024)
		: FString();
	// One KB here is 1024 characters, not bytes, hence the "~". A log of 1,572,864 characters
	// shows as "~1536.0 KB (will be truncated to ~1024 KB)".
	TelemetryPreviewText->SetText(
		FText::FromString(FString::Printf(TEXT("%d entries, ~%.1f KB%s"), CachedEntryCount, CachedTelemetryChars / 1024.0, *Suffix)));
	TelemetryPreviewText->SetVisibility(EVisibility::Visible);
}

void SOrlixAIBugReportDialog::EnsureTelemetryCached()
{
	if (bTelemetryCached)
	{
		return;
	}
	// Set before loading, so an empty log counts as cached too. The figures are a snapshot:
	// entries recorded later do not change the preview.
	bTelemetryCached = true;
	if (SessionId.IsEmpty())
	{
		CachedEntryCount = 0;
		CachedTelemetryChars = 0;
		return;
	}
	const TArray<TSharedPtr<FJsonValue>> Values = OrlixAIBugReportDialogLook::LoadSessionEntriesAsValues(SessionId);
	CachedEntryCount = Values.Num();
	// Measured in the same pretty-printed form that DropOldestToFit compares with its limit, so
	// the preview announces a cut by the same measure.
	CachedTelemetryChars = OrlixAIBugReportTelemetry::JsonArrayToString(Values).Len();
}

FReply SOrlixAIBugReportDialog::OnSubmitClicked()
{
	if (bSubmitting)
	{
		return FReply::Handled();
	}
	const FString Description = DescriptionBox->GetText().ToString();
	// Trimming serves this check only; the length check and the report use the text as typed.
	if (Description.TrimStartAndEnd().IsEmpty())
	{
		SetStatusMessage(TEXT("Please enter a description."), true);
		return FReply::Handled();
	}
	if (Description.Len() > MaxDescriptionChars)
	{
		SetStatusMessage(FString::Printf(TEXT("Description is too long (%d / %d). Please shorten."), Description.Len(), MaxDescriptionChars), true);
		return FReply::Handled();
	}
	const bool bAttachTelemetry = IncludeTelemetryCheckBox->IsChecked() && !SessionId.IsEmpty();

	// The lock must be set before DispatchSubmit, which undoes it at once when nobody is signed
	// in. Set afterwards, it would leave the form locked with no reply to release it.
	bSubmitting = true;
	SetButtonsEnabled(false);
	SetStatusMessage(TEXT("Submitting..."), false);
	DispatchSubmit(Description, bAttachTelemetry);
	return FReply::Handled();
}

// Closes the window without cancelling a request already sent; its reply finds the dialog gone and
// is dropped.
FReply SOrlixAIBugReportDialog::OnCancelClicked()
{
	CloseHostingWindow();
	return FReply::Handled();
}

void SOrlixAIBugReportDialog::SetStatusMessage(const FString& Message, bool bIsError)
{
	StatusText->SetText(FText::FromString(Message));
	StatusText->SetColorAndOpacity(bIsError ? OrlixAIBugReportDialogLook::ErrorColor : OrlixAIBugReportDialogLook::StatusColor);
	StatusText->SetVisibility(Message.IsEmpty() ? EVisibility::Collapsed : EVisibility::Visible);
}

void SOrlixAIBugReportDialog::SetButtonsEnabled(bool bEnabled)
{
	SubmitButton->SetEnabled(bEnabled);
	DescriptionBox->SetEnabled(bEnabled);
	// The session check is repeated here so that unlocking the form does not enable a box that has
	// no log behind it.
	IncludeTelemetryCheckBox->SetEnabled(bEnabled && !SessionId.IsEmpty());
	// Cancel stays usable during a submission, so the user need not sit out the request's timeout
	// of 30 seconds.
	CancelButton->SetEnabled(true);
}

// Builds the report on the calling thread and starts the request without waiting for it. Each way
// out releases the lock set by OnSubmitClicked: the sign-in check does so directly, the reply
// through HandleSubmitResponse.
void SOrlixAIBugReportDialog::DispatchSubmit(const FString& Description, bool bAttachTelemetry)
{
	using namespace OrlixAIBugReportDialogLook;
	FOrlixAIAuthSession Session;
	if (!OrlixAIAuth::LoadSession(Session))
	{
		bSubmitting = false;
		SetButtonsEnabled(true);
		SetStatusMessage(TEXT("You must be signed in to submit a bug report."), true);
		return;
	}

	const TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("description"), Description);
	if (!SessionId.IsEmpty())
	{
		Data->SetStringField(TEXT("session_id"), SessionId);
	}
	if (bAttachTelemetry && !SessionId.IsEmpty())
	{
		// Read afresh rather than taken from the preview, so entries recorded since the box was
		// ticked are included.
		TArray<TSharedPtr<FJsonValue>> Entries = LoadSessionEntriesAsValues(SessionId);
		const int32 DroppedCount = OrlixAIBugReportTelemetry::DropOldestToFit(Entries);
		if (DroppedCount > 0)
		{
			const TSharedRef<FJsonObject> Marker = MakeShared<FJsonObject>();
			Marker->SetBoolField(TEXT("_truncated"), true);
			Marker->SetNumberField(TEXT("dropped_count"), DroppedCount);
			// Added after the cut, so it is the last element and is not counted against the limit.
			// With 100 entries and one cut of 32, the report carries 68 entries and a marker whose
			// dropped_count is 32.
			Entries.Add(MakeShared<FJsonValueObject>(Marker));
		}
		Data->SetArrayField(TEXT("telemetry"), Entries);
	}

	const TSharedRef<FJsonObject> Report = MakeShared<FJsonObject>();
	Report->SetStringField(TEXT("machine_id"), OrlixAIAuth::GetMachineId());
	Report->SetStringField(TEXT("os"), TEXT("mac"));
	Report->SetStringField(TEXT("plugin_version"), PluginVersionName());
	// Branch is the last version component, so the text holds the full engine version including
	// changelist and branch.
	Report->SetStringField(TEXT("ue_version"), FEngineVersion::Current().ToString(EVersionComponent::Branch));
	Report->SetObjectField(TEXT("data"), Data);

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("POST"));
	Request->SetURL(OrlixAIAuth::JoinUrl(OrlixAIAuth::GetBackendUrl(), ReportPath));
	Request->SetHeader(TEXT("Authorization"), FString::Printf(TEXT("Bearer %s"), *Session.Token));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetHeader(TEXT("Accept"), TEXT("application/json"));
	Request->SetTimeout(RequestTimeoutSeconds);
	Request->SetContentAsString(PrettyJson(Report));
	OrlixAIAuth::ApplyVercelBypass(Request);
	// A weak pointer, because the request can outlast the window and must not keep a closed dialog
	// alive.
	const TWeakPtr<SOrlixAIBugReportDialog> WeakDialog = StaticCastSharedRef<SOrlixAIBugReportDialog>(AsShared());
	Request->OnProcessRequestComplete().BindLambda([WeakDialog](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully) {
		const bool bConnected = bConnectedSuccessfully && Response.IsValid();
		// Without a response the code is 0, but HandleSubmitResponse tests bConnected first and
		// never shows it.
		const int32 ResponseCode = bConnected ? Response->GetResponseCode() : 0;
		FString ResponseBody = bConnected ? Response->GetContentAsString() : FString();
		// Widgets may be touched only on the game thread. Code and body are copied out beforehand,
		// so the task does not need the response object, and the dialog is pinned only once the
		// task runs.
		AsyncTask(ENamedThreads::GameThread, [WeakDialog, bConnected, ResponseCode, ResponseBody = MoveTemp(ResponseBody)]() {
			if (TSharedPtr<SOrlixAIBugReportDialog> Dialog = WeakDialog.Pin())
			{
				Dialog->HandleSubmitResponse(bConnected, ResponseCode, ResponseBody);
			}
		});
	});
	// Started last, with the completion handler already bound, so a request that ends quickly is
	// still reported.
	Request->ProcessRequest();
}

void SOrlixAIBugReportDialog::HandleSubmitResponse(bool bConnected, int32 ResponseCode, const FString& ResponseBody)
{
	using namespace OrlixAIBugReportDialogLook;
	// The form is unlocked before the outcome is examined, so after a failure the user can submit
	// again with the text still in place.
	bSubmitting = false;
	SetButtonsEnabled(true);
	if (!bConnected)
	{
		UE_LOG(LogOrlixAIBugReport, Warning, TEXT("Bug report: network error"));
		SetStatusMessage(TEXT("Failed: network error. Please try again."), true);
		return;
	}
	if (ResponseCode >= 200 && ResponseCode <= 299)
	{
		SetStatusMessage(TEXT("Reported. Thank you!"), false);
		const TWeakPtr<SOrlixAIBugReportDialog> WeakDialog = StaticCastSharedRef<SOrlixAIBugReportDialog>(AsShared());
		// The wait blocks its thread, so it runs on the pool and the editor stays responsive;
		// closing then goes back to the game thread. If the user has closed the dialog by then,
		// Pin fails and nothing happens.
		Async(EAsyncExecution::ThreadPool, [WeakDialog, Wait = AutoCloseWait()]() {
			Wait(AutoCloseDelaySeconds);
			AsyncTask(ENamedThreads::GameThread, [WeakDialog]() {
				if (TSharedPtr<SOrlixAIBugReportDialog> Dialog = WeakDialog.Pin())
				{
					Dialog->CloseHostingWindow();
				}
			});
		});
		return;
	}
	// The status code is the fallback reason. A 400 reply with {"error":"Too long"} shows "Failed:
	// Too long"; an empty body, broken JSON or an empty error text shows "Failed: HTTP 400".
	FString Reason = FString::Printf(TEXT("HTTP %d"), ResponseCode);
	TSharedPtr<FJsonObject> ErrorObject;
	FString ErrorText;
	// Only a JSON string counts: the engine's string getter would also turn a number into text.
	if (!ResponseBody.IsEmpty() && FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(ResponseBody), ErrorObject) && ErrorObject.IsValid()
		&& ErrorObject->HasTypedField<EJson::String>(TEXT("error")) && ErrorObject->TryGetStringField(TEXT("error"), ErrorText) && !ErrorText.IsEmpty())
	{
		Reason = ErrorText;
	}
	// The log gets only the status code; the server's own text appears in the dialog alone.
	UE_LOG(LogOrlixAIBugReport, Warning, TEXT("Bug report: HTTP %d"), ResponseCode);
	SetStatusMessage(FString::Printf(TEXT("Failed: %s"), *Reason), true);
}

// Looks up the hosting window at the time of the call, as the dialog keeps no pointer to it. When
// Slate is not running or no window contains the dialog, the call does nothing.
void SOrlixAIBugReportDialog::CloseHostingWindow()
{
	if (FSlateApplication::IsInitialized())
	{
		if (TSharedPtr<SWindow> HostWindow = FSlateApplication::Get().FindWidgetWindow(AsShared()))
		{
			HostWindow->RequestDestroyWindow();
		}
	}
}
