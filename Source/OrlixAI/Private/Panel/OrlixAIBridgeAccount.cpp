// The bridge's sign-in, telemetry-consent and update calls. The quick ones answer directly; those that go to the
// network answer later with one script run through the owning panel, which they hold weakly: an answer for a
// panel that has closed is dropped.

#include "Panel/OrlixAIBridge.h"

#include "OrlixAIAuth.h"
#include "OrlixAITelemetry.h"
#include "OrlixAIUpdater.h"
#include "Agent/OrlixAIAgentJson.h"
#include "Panel/OrlixAIPageScript.h"
#include "Panel/SOrlixAIPanel.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace OrlixAIBridgeAccount
{
	/** Set by the first AutoCheckForUpdate of the editor process, whichever panel makes it. */
	bool bAlreadyChecked = false;

	/** Runs the script in the panel's page when the panel still exists. */
	void RunInPanel(const TWeakPtr<SOrlixAIPanel>& WeakPanel, const FString& Script)
	{
		if (const TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin())
		{
			Panel->ExecuteJavascriptSafe(Script);
		}
	}

	FString PollStatusText(OrlixAIAuth::EPollStatus Status)
	{
		switch (Status)
		{
		case OrlixAIAuth::EPollStatus::Pending:
			return TEXT("pending");
		case OrlixAIAuth::EPollStatus::Claimed:
			return TEXT("claimed");
		case OrlixAIAuth::EPollStatus::NotFound:
			return TEXT("not_found");
		case OrlixAIAuth::EPollStatus::Expired:
			return TEXT("expired");
		default:
			return TEXT("error");
		}
	}

	/**
	 * The poll answer for the page. A claimed sign-in is stored first and then validated, the validation pushing a
	 * fresh initial state whatever it finds; a claimed sign-in that cannot be stored is answered as an error and
	 * validates nothing, so the page never shows a sign-in that the editor does not hold.
	 */
	TSharedRef<FJsonObject> BuildPollAnswer(const OrlixAIAuth::FPollResult& Result, const TWeakPtr<SOrlixAIPanel>& WeakPanel)
	{
		const TSharedRef<FJsonObject> Answer = MakeShared<FJsonObject>();
		if (Result.Status == OrlixAIAuth::EPollStatus::Claimed)
		{
			if (!OrlixAIAuth::SaveSession(Result.Session))
			{
				Answer->SetStringField(TEXT("status"), TEXT("error"));
				Answer->SetStringField(TEXT("error"), TEXT("Could not store the sign-in on this machine."));
				return Answer;
			}
			Answer->SetStringField(TEXT("status"), TEXT("claimed"));
			Answer->SetStringField(TEXT("email"), Result.Session.Email);
			Answer->SetStringField(TEXT("display_name"), Result.Session.DisplayName);
			OrlixAIAuth::ValidateSession([WeakPanel](OrlixAIAuth::EValidateResult, const FOrlixAIAuthSession&) {
				if (const TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin())
				{
					Panel->PushInitialState();
				}
			});
			return Answer;
		}
		Answer->SetStringField(TEXT("status"), PollStatusText(Result.Status));
		if (Result.Status == OrlixAIAuth::EPollStatus::Error)
		{
			Answer->SetStringField(TEXT("error"), Result.Error);
		}
		return Answer;
	}

	/** The update-check answer, pretty-printed as the page has always received it. */
	FString UpdateInfoToPrettyJson(const FOrlixAIUpdateInfo& Info)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("current"), Info.Current);
		Object->SetStringField(TEXT("latest"), Info.Latest);
		Object->SetBoolField(TEXT("hasUpdate"), Info.bHasUpdate);
		Object->SetBoolField(TEXT("hasMatchingAsset"), Info.bHasMatchingAsset);
		Object->SetStringField(TEXT("url"), Info.Url);
		Object->SetNumberField(TEXT("size"), static_cast<double>(Info.Size));
		Object->SetStringField(TEXT("notes"), Info.Notes);
		Object->SetStringField(TEXT("error"), Info.Error);
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}
}

void UOrlixAIBridge::BeginOrlixLogin()
{
	TWeakPtr<SOrlixAIPanel> WeakPanel = Panel;
	OrlixAIAuth::BeginDeviceLogin([WeakPanel](const OrlixAIAuth::FStartResult& Result) {
		const TSharedRef<FJsonObject> Answer = MakeShared<FJsonObject>();
		if (Result.bOk)
		{
			Answer->SetStringField(TEXT("code"), Result.Code);
			Answer->SetStringField(TEXT("confirm_number"), Result.ConfirmNumber);
			Answer->SetStringField(TEXT("verification_url"), Result.VerificationUrl);
			Answer->SetNumberField(TEXT("expires_in_seconds"), Result.ExpiresInSeconds);
			Answer->SetNumberField(TEXT("poll_interval_seconds"), Result.PollIntervalSeconds);
		}
		else
		{
			Answer->SetStringField(TEXT("error"), Result.Error);
		}
		OrlixAIBridgeAccount::RunInPanel(WeakPanel, FString::Printf(TEXT("window.onOrlixLoginResult && window.onOrlixLoginResult(%s)"),
			*OrlixAIAgentJson::CondenseJsonObject(Answer)));
	});
}

void UOrlixAIBridge::PollOrlixLogin(const FString& Code)
{
	TWeakPtr<SOrlixAIPanel> WeakPanel = Panel;
	if (Code.IsEmpty())
	{
		OrlixAIBridgeAccount::RunInPanel(WeakPanel, TEXT("window.onOrlixLoginPollResult && window.onOrlixLoginPollResult({status:'error',error:'missing code'})"));
		return;
	}
	OrlixAIAuth::PollOnce(Code, [WeakPanel](const OrlixAIAuth::FPollResult& Result) {
		const TSharedRef<FJsonObject> Answer = OrlixAIBridgeAccount::BuildPollAnswer(Result, WeakPanel);
		OrlixAIBridgeAccount::RunInPanel(WeakPanel, FString::Printf(TEXT("window.onOrlixLoginPollResult && window.onOrlixLoginPollResult(%s)"),
			*OrlixAIAgentJson::CondenseJsonObject(Answer)));
	});
}

void UOrlixAIBridge::OrlixLogout()
{
	OrlixAIAuth::Logout();
}

bool UOrlixAIBridge::HasOrlixSession()
{
	FOrlixAIAuthSession Session;
	return OrlixAIAuth::LoadSession(Session);
}

FString UOrlixAIBridge::GetSessionEmail()
{
	FOrlixAIAuthSession Session;
	return OrlixAIAuth::LoadSession(Session) ? Session.Email : FString();
}

bool UOrlixAIBridge::IsTelemetryConsentKnown()
{
	return OrlixAITelemetry::IsConsentKnown();
}

bool UOrlixAIBridge::IsTelemetryConsented()
{
	return OrlixAITelemetry::HasConsented();
}

void UOrlixAIBridge::AcceptTelemetryConsent()
{
	TWeakPtr<SOrlixAIPanel> WeakPanel = Panel;
	OrlixAIAuth::AcceptTelemetryConsent([WeakPanel](bool bRecorded) {
		const TSharedPtr<SOrlixAIPanel> PinnedPanel = WeakPanel.Pin();
		if (!PinnedPanel.IsValid())
		{
			return;
		}
		if (bRecorded)
		{
			PinnedPanel->PushInitialState();
		}
		PinnedPanel->ExecuteJavascriptSafe(
			FString::Printf(TEXT("window.onTelemetryConsentResult && window.onTelemetryConsentResult(%s)"), bRecorded ? TEXT("true") : TEXT("false")));
	});
}

void UOrlixAIBridge::CheckForUpdate()
{
	TWeakPtr<SOrlixAIPanel> WeakPanel = Panel;
	FOrlixAIUpdater::CheckAsync([WeakPanel](FOrlixAIUpdateInfo Info) {
		OrlixAIBridgeAccount::RunInPanel(WeakPanel, FString::Printf(TEXT("window.onUpdateCheckResult && window.onUpdateCheckResult(%s)"),
			*OrlixAIBridgeAccount::UpdateInfoToPrettyJson(Info)));
	});
}

void UOrlixAIBridge::AutoCheckForUpdate()
{
	if (OrlixAIBridgeAccount::bAlreadyChecked)
	{
		return;
	}
	OrlixAIBridgeAccount::bAlreadyChecked = true;
	CheckForUpdate();
}

void UOrlixAIBridge::InstallUpdate(const FString& AssetURL)
{
	TWeakPtr<SOrlixAIPanel> WeakPanel = Panel;
	FOrlixAIUpdater::InstallAsync(AssetURL, [WeakPanel](bool bOk, FString Error) {
		OrlixAIBridgeAccount::RunInPanel(WeakPanel, OrlixAIPageScript::UpdateInstallResultCall(bOk, Error));
	});
}

void UOrlixAIBridge::RestartEditor()
{
	FOrlixAIUpdater::RestartEditor();
}
