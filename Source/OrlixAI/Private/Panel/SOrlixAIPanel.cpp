/*
 * Hosts the chat page in an embedded browser inside the editor and carries messages between that
 * page and the plug-in's module. LoadHTML fills in the page and loads it. Once it has loaded,
 * OnPageLoaded binds the bridge object, runs the scripts queued so far and pushes the initial
 * state. Text for the page goes through ExecuteJavascriptSafe, which queues it until bPageLoaded
 * is set, while requests to start or stop the agent are handed on to the module. Tick delivers
 * agent stops, revalidates the sign-in and follows the open Blueprints. PageUrl ties loading to
 * navigation: an address that differs from it, fragment aside, does not load in the panel.
 */
#include "Panel/SOrlixAIPanel.h"

#include "Async/Async.h"
#include "Editor.h"
#include "Engine/Blueprint.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "IWebBrowserWindow.h"
#include "Layout/Geometry.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIAgent.h"
#include "OrlixAIAuth.h"
#include "OrlixAIEmbeddedConfig.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "OrlixAITelemetry.h"
#include "Panel/OrlixAIBridge.h"
#include "Panel/OrlixAIPageScript.h"
#include "Panel/SOrlixAIBugReportDialog.h"
#include "Panel/SOrlixAISettingsDialog.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include "SWebBrowser.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"
#include "WebBrowserModule.h"

namespace
{
	// Both intervals are in seconds and are measured by adding up Tick's delta times: half a
	// second between looks at the open Blueprints, five minutes between sign-in checks.
	constexpr float PanelFocusPollSeconds = 0.5f;
	constexpr float PanelValidationSeconds = 300.0f;
	// LoadHTML replaces these two markers case-sensitively, so they must match the text in ui.html
	// exactly, braces included.
	constexpr const TCHAR* PanelVersionPlaceholder = TEXT("{{ORLIXAI_VERSION}}");
	constexpr const TCHAR* PanelBackendPlaceholder = TEXT("{{ORLIXAI_BACKEND_URL}}");
	// These stand in as PageUrl when the page is loaded from a string instead of a file, so the
	// navigation check still has an address to compare with.
	constexpr const TCHAR* PanelInMemoryPageUrl = TEXT("about:orlixai");
	constexpr const TCHAR* PanelErrorPageUrl = TEXT("about:orlixai-error");

	/** The plug-in's Config folder: under its base folder when the plug-in manager knows it, else three levels above the module's library. */
	FString PanelConfigDir()
	{
		if (const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI")))
		{
			return Plugin->GetBaseDir() / TEXT("Config");
		}
		const FString LibraryPath = FModuleManager::Get().GetModuleFilename(TEXT("OrlixAI"));
		// Each GetPath drops one level: for OrlixAI/Binaries/Win64/Name.dll the first leaves the
		// Win64 folder, the second Binaries, the third OrlixAI, to which Config is added.
		return FPaths::GetPath(FPaths::GetPath(FPaths::GetPath(LibraryPath))) / TEXT("Config");
	}

	FString PanelPluginVersion()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI"));
		// A plug-in the manager does not know gives an empty version, so the placeholder is then
		// replaced by nothing.
		return Plugin.IsValid() ? Plugin->GetDescriptor().VersionName : FString();
	}

	/** Text for an HTML attribute value: the placeholders sit only inside attributes. */
	FString PanelEscapeHtml(const FString& Text)
	{
		// The ampersand has to go first. If it came later, it would escape the ampersands of the
		// entities that the other replacements had just put in.
		return Text.Replace(TEXT("&"), TEXT("&amp;"))
			.Replace(TEXT("<"), TEXT("&lt;"))
			.Replace(TEXT(">"), TEXT("&gt;"))
			.Replace(TEXT("\""), TEXT("&quot;"))
			.Replace(TEXT("'"), TEXT("&#39;"));
	}

	// Package names in Unreal do not differ by case alone, so two spellings of one path must count
	// as the same Blueprint.
	bool PanelContainsIgnoringCase(const TArray<FString>& Paths, const FString& Path)
	{
		return Paths.ContainsByPredicate([&Path](const FString& Candidate) { return Candidate.Equals(Path, ESearchCase::IgnoreCase); });
	}

	/** The configured model's provider has a key: OpenAI models (Codex included) the OpenAI key, MiniMax models theirs, else Anthropic's. */
	bool PanelHasProviderKey(const FOrlixAIAgentConfig& Config)
	{
		if (IsOpenAIModel(Config.Model))
		{
			return !Config.OpenAIApiKey.IsEmpty();
		}
		if (IsMinimaxModel(Config.Model))
		{
			return !Config.MinimaxApiKey.IsEmpty();
		}
		return !Config.AnthropicApiKey.IsEmpty();
	}

	// The colon and both slashes are part of the test, so file addresses, script addresses and
	// relative paths all give false.
	bool PanelIsWebAddress(const FString& Url)
	{
		return Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase) || Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase);
	}

	/** The address without its fragment: moving within the page is staying on it. */
	FString PanelWithoutFragment(const FString& Url)
	{
		int32 HashIndex = INDEX_NONE;
		// Cuts at the first hash sign, so ui.html#top becomes ui.html; an address without one
		// comes back whole.
		return Url.FindChar(TEXT('#'), HashIndex) ? Url.Left(HashIndex) : Url;
	}

	/** Web addresses open in the system's browser; anything else is dropped with a warning. */
	void PanelOpenOutside(const FString& Url, const TCHAR* What)
	{
		if (PanelIsWebAddress(Url))
		{
			FPlatformProcess::LaunchURL(*Url, nullptr, nullptr);
			return;
		}
		UE_LOG(LogOrlixAIPanel, Warning, TEXT("Blocked %s to %s: the chat page opens only http and https addresses outside"), What, *Url);
	}

	/** A toolbar button: icon and label side by side, flat style, a tooltip. */
	TSharedRef<SWidget> PanelToolbarButton(const TCHAR* IconBrush, const TCHAR* Label, const TCHAR* ToolTip, FOnClicked OnClicked)
	{
		return SNew(SButton)
			.ButtonStyle(&FAppStyle::GetWidgetStyle<FButtonStyle>(TEXT("SimpleButton")))
			.ToolTipText(FText::FromString(ToolTip))
			.OnClicked(OnClicked)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					.Padding(0.0f, 0.0f, 4.0f, 0.0f)
					[
						SNew(SImage)
							.Image(FAppStyle::GetBrush(IconBrush))
							.ColorAndOpacity(FSlateColor::UseForeground())
					]
				+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					[
						SNew(STextBlock)
							.Text(FText::FromString(Label))
							.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 9))
					]
			];
	}

	/** A JSON string body: backslash and double quote escaped, nothing else. */
	FString PanelEscapeJsonText(const FString& Text)
	{
		// Backslashes are doubled before quotes are escaped. In the other order the backslash
		// added in front of a quote would itself be doubled, and the quote would end the JSON
		// string early.
		return Text.Replace(TEXT("\\"), TEXT("\\\\")).Replace(TEXT("\""), TEXT("\\\""));
	}

	/** The short name of a Blueprint path: after the last ".", else after the last "/", else the whole path. */
	FString PanelBlueprintShortName(const FString& Path)
	{
		int32 Index = INDEX_NONE;
		// The slash is searched only when there is no dot: /Game/Doors/BP_Door.BP_Door and
		// /Game/Doors/BP_Door both give BP_Door.
		if (Path.FindLastChar(TEXT('.'), Index) || Path.FindLastChar(TEXT('/'), Index))
		{
			return Path.RightChop(Index + 1);
		}
		return Path;
	}
}

SOrlixAIPanel::~SOrlixAIPanel()
{
	// GetModulePtr gives null when the module is no longer loaded, so a panel destroyed late
	// during shutdown skips the call instead of loading the module again.
	if (FOrlixAIModule* Module = FModuleManager::GetModulePtr<FOrlixAIModule>(TEXT("OrlixAI")))
	{
		Module->UnregisterPanel(this);
	}
}

// Builds either a plain notice, when no browser is available, or the toolbar above the browser. In
// the first case the panel is not registered and Bridge, WebBrowser and LoadingOverlay stay unset,
// which is why later code tests the last two before using them.
void SOrlixAIPanel::Construct(const FArguments& InArgs)
{
	IWebBrowserModule* WebBrowserModule = FModuleManager::LoadModulePtr<IWebBrowserModule>(TEXT("WebBrowser"));
	if (!WebBrowserModule || !WebBrowserModule->IsWebModuleAvailable())
	{
		UE_LOG(LogOrlixAIPanel, Error, TEXT("WebBrowser unavailable (module=%p, CEF=%s). Chat UI cannot be shown."), WebBrowserModule,
			WebBrowserModule && WebBrowserModule->IsWebModuleAvailable() ? TEXT("loaded") : TEXT("not loaded"));
		ChildSlot
		[
			SNew(STextBlock)
				.Text(FText::FromString(TEXT("Orlix: WebBrowser module not available. CEF is required for the chat UI.")))
				.AutoWrapText(true)
		];
		return;
	}

	FOrlixAIModule::Get().RegisterPanel(this);

	Bridge.Reset(NewObject<UOrlixAIBridge>(GetTransientPackage()));
	Bridge->Panel = StaticCastSharedRef<SOrlixAIPanel>(AsShared());

	// The overlay is kept in a member because OnPageLoaded has to collapse it. It sits in the
	// later overlay slot and so is drawn over the browser until then.
	LoadingOverlay = BuildLoadingOverlay();
	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
			.AutoHeight()
			[
				BuildToolbar()
			]
		+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SNew(SOverlay)
				+ SOverlay::Slot()
					[
						SAssignNew(WebBrowser, SWebBrowser)
							.ShowControls(false)
							.ShowAddressBar(false)
							.ShowErrorMessage(true)
							.SupportsTransparency(false)
							.BackgroundColor(FColor(21, 21, 21, 255))
							.BrowserFrameRate(30)
							.InitialURL(FString())
							.OnLoadCompleted(FSimpleDelegate::CreateSP(this, &SOrlixAIPanel::HandleLoadCompleted))
							.OnConsoleMessage(FOnConsoleMessageDelegate::CreateSP(this, &SOrlixAIPanel::HandleConsoleMessage))
							.OnBeforeNavigation(SWebBrowser::FOnBeforeBrowse::CreateSP(this, &SOrlixAIPanel::HandleBeforeNavigation))
							.OnBeforePopup(FOnBeforePopupDelegate::CreateSP(this, &SOrlixAIPanel::HandleBeforePopup))
					]
				+ SOverlay::Slot()
					[
						LoadingOverlay.ToSharedRef()
					]
			]
	];

	// Must come after the layout is built: LoadHTML uses WebBrowser, which SAssignNew sets above,
	// and the browser starts with an empty address.
	LoadHTML();
}

TSharedRef<SWidget> SOrlixAIPanel::BuildToolbar()
{
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
		.Padding(FMargin(6.0f, 3.0f, 6.0f, 3.0f))
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
				.FillWidth(1.0f)
				[
					SNew(SSpacer)
				]
			+ SHorizontalBox::Slot()
				.AutoWidth()
				.Padding(0.0f, 0.0f, 8.0f, 0.0f)
				[
					PanelToolbarButton(TEXT("Icons.Help"), TEXT("Docs"), TEXT("Open the Orlix documentation"), FOnClicked::CreateSP(this, &SOrlixAIPanel::HandleDocsClicked))
				]
			+ SHorizontalBox::Slot()
				.AutoWidth()
				.Padding(0.0f, 0.0f, 8.0f, 0.0f)
				[
					PanelToolbarButton(TEXT("Icons.Settings"), TEXT("Keystore"), TEXT("Keystore — manage API keys"), FOnClicked::CreateSP(this, &SOrlixAIPanel::HandleKeystoreClicked))
				]
			+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					PanelToolbarButton(TEXT("Icons.Warning"), TEXT("Report Bug"), TEXT("Report a bug to the OrlixAI team"), FOnClicked::CreateSP(this, &SOrlixAIPanel::HandleReportBugClicked))
				]
		];
}

TSharedRef<SWidget> SOrlixAIPanel::BuildLoadingOverlay()
{
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("GenericWhiteBox")))
		.BorderBackgroundColor(FLinearColor(0.082f, 0.082f, 0.082f, 1.0f))
		.Padding(FMargin(0.0f))
		.HAlign(HAlign_Center)
		.VAlign(VAlign_Center)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
				.AutoHeight()
				.HAlign(HAlign_Center)
				.Padding(0.0f, 0.0f, 0.0f, 8.0f)
				[
					SNew(STextBlock)
						.Text(FText::FromString(TEXT("Orlix")))
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 18))
						.ColorAndOpacity(FLinearColor(0.784f, 0.784f, 0.784f, 1.0f))
				]
			+ SVerticalBox::Slot()
				.AutoHeight()
				.HAlign(HAlign_Center)
				[
					SNew(STextBlock)
						.Text(FText::FromString(TEXT("Loading...")))
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 10))
						.ColorAndOpacity(FLinearColor(0.502f, 0.502f, 0.502f, 1.0f))
				]
		];
}

FReply SOrlixAIPanel::HandleDocsClicked()
{
	// The documentation is looked up under the configured backend, so a custom backend address
	// also changes where this button leads.
	FPlatformProcess::LaunchURL(*(OrlixAIAuth::GetBackendUrl() + TEXT("/docs")), nullptr, nullptr);
	return FReply::Handled();
}

FReply SOrlixAIPanel::HandleKeystoreClicked()
{
	SOrlixAISettingsDialog::OpenAsWindow();
	return FReply::Handled();
}

FReply SOrlixAIPanel::HandleReportBugClicked()
{
	// The session id is read at the click, so the report is tied to the session that is current at
	// that moment.
	SOrlixAIBugReportDialog::OpenAsWindow(FOrlixAIModule::Get().CurrentSessionId);
	return FReply::Handled();
}

// Tries three ways to show something: a filled-in copy of the page saved under the project's Saved
// folder, the same text straight from memory if the copy can't be written, and a short error page
// if ui.html can't be read at all. Each branch sets PageUrl before it starts the load, because
// HandleBeforeNavigation compares against it.
void SOrlixAIPanel::LoadHTML()
{
	const FString PagePath = PanelConfigDir() / TEXT("ui.html");
	FString Html;
	if (!OrlixAIEmbeddedConfig::LoadConfigFile(TEXT("ui.html"), PagePath, Html))
	{
		UE_LOG(LogOrlixAIPanel, Error, TEXT("Failed to load ui.html from %s"), *PagePath);
		PageUrl = PanelErrorPageUrl;
		WebBrowser->LoadString(FString::Printf(TEXT("<html><body style='background:#111;color:#f88;padding:20px;font-family:system-ui'><h2>OrlixAI: Failed to load ui.html</h2><p>Expected at: %s</p></body></html>"), *PagePath),
			PageUrl);
		return;
	}
	UE_LOG(LogOrlixAIPanel, Log, TEXT("Loaded ui.html from %s (%d chars)"), OrlixAIEmbeddedConfig::IsEmbedded() ? TEXT("embedded") : *PagePath, Html.Len());

	// Substituted HTML-escaped: a custom backend address is the project's text and must not become markup.
	Html.ReplaceInline(PanelVersionPlaceholder, *PanelEscapeHtml(PanelPluginVersion()), ESearchCase::CaseSensitive);
	Html.ReplaceInline(PanelBackendPlaceholder, *PanelEscapeHtml(OrlixAIAuth::GetBackendUrl()), ESearchCase::CaseSensitive);

	const FString CopyDir = FPaths::ProjectSavedDir() / TEXT("OrlixAI");
	const FString CopyPath = FPaths::ConvertRelativePathToFull(CopyDir / TEXT("ui.html"));
	// The result is not checked here: if the folder can't be made, the save below fails and the
	// in-memory page is used.
	IFileManager::Get().MakeDirectory(*CopyDir, true);
	if (FFileHelper::SaveStringToFile(Html, *CopyPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
	{
		PageUrl = TEXT("file://") + CopyPath;
		UE_LOG(LogOrlixAIPanel, Log, TEXT("Loading WebUI from %s"), *PageUrl);
		WebBrowser->LoadURL(PageUrl);
		return;
	}
	UE_LOG(LogOrlixAIPanel, Error, TEXT("Failed to write temp ui.html to %s"), *CopyPath);
	PageUrl = PanelInMemoryPageUrl;
	WebBrowser->LoadString(Html, PageUrl);
}

// The work is posted to the game thread as a separate task, so it runs after this browser callback
// has returned. The weak pointer lets the task do nothing if the panel was closed in between.
void SOrlixAIPanel::HandleLoadCompleted()
{
	TWeakPtr<SOrlixAIPanel> WeakPanel = StaticCastSharedRef<SOrlixAIPanel>(AsShared());
	AsyncTask(ENamedThreads::GameThread, [WeakPanel]() {
		if (TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin())
		{
			Panel->OnPageLoaded();
		}
	});
}

// Runs after each completed load. The order matters: the flag first, then the bridge, then the
// queued scripts, then the initial state, with the sign-in check answering later.
void SOrlixAIPanel::OnPageLoaded()
{
	// Set before PushInitialState, whose script would otherwise be queued again instead of being
	// run.
	bPageLoaded = true;
	if (WebBrowser.IsValid())
	{
		// Bound before the queued scripts run, so they can already reach the bridge. The last
		// argument makes the binding permanent, which keeps it across page loads.
		WebBrowser->BindUObject(TEXT("orlixai"), Bridge.Get(), true);
		for (const FString& Script : PendingScripts)
		{
			WebBrowser->ExecuteJavascript(Script);
		}
	}
	PendingScripts.Empty();

	FOrlixAIAuthSession StoredSession;
	OrlixAIAuth::LoadSession(StoredSession);
	// The email shown by the first push is kept so that the callback can tell whether validation
	// changed the account.
	const FString RememberedEmail = StoredSession.Email;
	// Pushed before validation, so the page shows the stored sign-in at once and does not wait for
	// the backend.
	PushInitialState();

	const TWeakPtr<SOrlixAIPanel> WeakPanel = StaticCastSharedRef<SOrlixAIPanel>(AsShared());
	OrlixAIAuth::ValidateSession([WeakPanel, RememberedEmail](OrlixAIAuth::EValidateResult Result, const FOrlixAIAuthSession& Session) {
		const TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin();
		// A transient failure says nothing about the sign-in, so the page keeps the state it
		// already has.
		if (!Panel.IsValid() || Result == OrlixAIAuth::EValidateResult::TransientFailure)
		{
			return;
		}
		if (Result == OrlixAIAuth::EValidateResult::Invalid)
		{
			Panel->PushInitialState();
			return;
		}
		// With an unchanged email, the state is pushed again only if consent is known and was not
		// given; unknown or given consent counts as settled.
		const bool bConsentSettled = !OrlixAITelemetry::IsConsentKnown() || OrlixAITelemetry::HasConsented();
		if (!Session.Email.Equals(RememberedEmail, ESearchCase::IgnoreCase) || !bConsentSettled)
		{
			Panel->PushInitialState();
		}
	});

	if (LoadingOverlay.IsValid())
	{
		LoadingOverlay->SetVisibility(EVisibility::Collapsed);
	}
}

// Forwards the page's console to the plug-in's log at a matching level. Source and line are
// written only for errors and warnings.
void SOrlixAIPanel::HandleConsoleMessage(const FString& Message, const FString& Source, int32 Line, EWebBrowserConsoleLogSeverity Severity)
{
	switch (Severity)
	{
	case EWebBrowserConsoleLogSeverity::Error:
		UE_LOG(LogOrlixAIPanel, Error, TEXT("[WebUI] %s (%s:%d)"), *Message, *Source, Line);
		break;
	case EWebBrowserConsoleLogSeverity::Warning:
		UE_LOG(LogOrlixAIPanel, Warning, TEXT("[WebUI] %s (%s:%d)"), *Message, *Source, Line);
		break;
	default:
		UE_LOG(LogOrlixAIPanel, Log, TEXT("[WebUI] %s"), *Message);
		break;
	}
}

// Returning true tells the browser that the navigation was handled, which cancels it. Only the
// chat page itself, with or without a fragment, may load here; any other address is cancelled and,
// if it is http or https, opened in the system's browser.
bool SOrlixAIPanel::HandleBeforeNavigation(const FString& Url, const FWebNavigationRequest& Request)
{
	const FString Target = PanelWithoutFragment(Url);
	if (!PageUrl.IsEmpty() && Target.Equals(PageUrl, ESearchCase::CaseSensitive))
	{
		return false;
	}
	PanelOpenOutside(Url, TEXT("navigation"));
	return true;
}

// Pop-ups are suppressed in every case, even one that points at the chat page.
bool SOrlixAIPanel::HandleBeforePopup(FString Url, FString Frame)
{
	PanelOpenOutside(Url, TEXT("pop-up"));
	return true;
}

void SOrlixAIPanel::ExecuteJavascriptSafe(const FString& Script)
{
	if (bPageLoaded && WebBrowser.IsValid())
	{
		WebBrowser->ExecuteJavascript(Script);
		return;
	}
	// Queued scripts keep their order and are run by OnPageLoaded.
	PendingScripts.Add(Script);
}

// Reads the stored session, the module's settings and the telemetry consent afresh on each call,
// so a caller only has to call it again after one of them changed. The page receives the whole
// state at once, not a difference.
void SOrlixAIPanel::PushInitialState()
{
	FOrlixAIAuthSession StoredSession;
	OrlixAIAuth::LoadSession(StoredSession);
	const FOrlixAIModule& Module = FOrlixAIModule::Get();
	const FOrlixAIAgentConfig& Config = Module.Config;

	FOrlixAIInitialState State;
	State.ActiveBlueprintPath = ActiveBlueprintPath;
	State.bServerRunning = Module.bServerRunning;
	State.bHasApiKey = PanelHasProviderKey(Config);
	State.ModelDisplayName = FOrlixAIAgent::GetModelDisplayName(Config.Model);
	State.ThinkingMode = FOrlixAIAgent::ThinkingModeToString(Config.ThinkingMode);
	State.ThinkingModeDisplayName = FOrlixAIAgent::GetThinkingModeDisplayName(Config.ThinkingMode);
	State.ThinkingBudgetTokens = Config.ThinkingBudgetTokens;
	State.EffortLevel = FOrlixAIAgent::EffortLevelToString(Config.EffortLevel);
	// Signed in here means just that a token is stored. Whether it still holds is found out by
	// ValidateSession, which leads to another push when the answer is Invalid.
	State.bSignedIn = !StoredSession.Token.IsEmpty();
	State.Email = StoredSession.Email;
	State.bConsentKnown = OrlixAITelemetry::IsConsentKnown();
	State.bConsented = OrlixAITelemetry::HasConsented();
	ExecuteJavascriptSafe(OrlixAIPageScript::InitialStateCall(State));
}

// Only records the stop; the next Tick after the page has loaded passes it on. Two stops before
// that Tick reach the page as one, with the later bHasNext.
void SOrlixAIPanel::NotifyAgentStopped(bool bHasNext)
{
	bPendingAgentStopped = true;
	bPendingAgentHasNext = bHasNext;
}

void SOrlixAIPanel::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	// The flag stays set until the page has loaded, so a stop during loading is delayed and not
	// lost.
	if (bPendingAgentStopped && bPageLoaded)
	{
		// The script tests that the handler exists before calling it, so a page that does not
		// define it raises no error.
		ExecuteJavascriptSafe(FString::Printf(TEXT("window.onAgentStopped && window.onAgentStopped(%s)"), bPendingAgentHasNext ? TEXT("true") : TEXT("false")));
		bPendingAgentStopped = false;
		bPendingAgentHasNext = false;
	}

	ValidationTimer += InDeltaTime;
	if (ValidationTimer >= PanelValidationSeconds)
	{
		// Reset before the request is sent, so the next check comes a full interval later whatever
		// the answer, and also when nobody is signed in.
		ValidationTimer = 0.0f;
		if (OrlixAIAuth::HasSession())
		{
			const TWeakPtr<SOrlixAIPanel> WeakPanel = StaticCastSharedRef<SOrlixAIPanel>(AsShared());
			OrlixAIAuth::ValidateSession([WeakPanel](OrlixAIAuth::EValidateResult Result, const FOrlixAIAuthSession&) {
				const TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin();
				// Only an invalid session changes what the page shows. Successful and transient
				// results are ignored here, unlike after a page load, where a success can also
				// refresh the page.
				if (Panel.IsValid() && Result == OrlixAIAuth::EValidateResult::Invalid)
				{
					Panel->PushInitialState();
				}
			});
		}
	}

	FocusPollTimer += InDeltaTime;
	if (FocusPollTimer >= PanelFocusPollSeconds)
	{
		// Starting again from zero drops any overshoot: with ticks of 0.2 seconds the sum passes
		// 0.5 at the third tick, so the poll then runs every 0.6 seconds.
		FocusPollTimer = 0.0f;
		const FString PreviousPath = ActiveBlueprintPath;
		DetectFocusedBlueprint();
		// The page is told only about a real change, including the change to an empty path when
		// the last Blueprint editor closes.
		if (!ActiveBlueprintPath.Equals(PreviousPath, ESearchCase::IgnoreCase))
		{
			ExecuteJavascriptSafe(OrlixAIPageScript::BlueprintChangedCall(ActiveBlueprintPath));
		}
	}
}

// Works out the active Blueprint by comparing the assets open now with those of the previous poll.
// A newly opened one wins; otherwise the current one stays while it is still open, and if it was
// closed the first in the list takes over. For example, opening C beside A and B selects C, and
// closing C goes back to A if A is listed first.
void SOrlixAIPanel::DetectFocusedBlueprint()
{
	UAssetEditorSubsystem* AssetEditors = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr;
	if (!AssetEditors)
	{
		return;
	}
	TArray<FString> EditedBlueprints;
	for (UObject* Asset : AssetEditors->GetAllEditedAssets())
	{
		if (Asset && Asset->IsA<UBlueprint>())
		{
			// Stores the package name, such as /Game/Doors/BP_Door, without the object name after
			// a dot.
			EditedBlueprints.Add(Asset->GetOutermost()->GetName());
		}
	}
	if (EditedBlueprints.IsEmpty())
	{
		ActiveBlueprintPath.Empty();
		// Forgetting the old list makes a Blueprint count as newly opened when it is reopened
		// later.
		LastEditedBlueprints.Empty();
		return;
	}
	// On the first poll the previous list is empty, so the first open Blueprint is taken. The
	// pointer refers into EditedBlueprints, so its text must be copied before the array is moved
	// away below.
	const FString* NewlyOpened = EditedBlueprints.FindByPredicate([this](const FString& Path) { return !PanelContainsIgnoringCase(LastEditedBlueprints, Path); });
	if (NewlyOpened)
	{
		ActiveBlueprintPath = *NewlyOpened;
	}
	else if (!PanelContainsIgnoringCase(EditedBlueprints, ActiveBlueprintPath))
	{
		ActiveBlueprintPath = EditedBlueprints[0];
	}
	LastEditedBlueprints = MoveTemp(EditedBlueprints);
}

// Starts the agent in the current session with the active Blueprint as the one reference, if the
// page asked for it and one is open; otherwise the reference list is an empty JSON array.
void SOrlixAIPanel::LaunchAgentFromWeb(const FString& Text, bool bIncludeBlueprint, const FString& ImagesJson)
{
	const FString RefsJson = bIncludeBlueprint && !ActiveBlueprintPath.IsEmpty() ? MakeFocusedBlueprintRefsJson(ActiveBlueprintPath) : FString(TEXT("[]"));
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	Module.LaunchAgent(Text, ImagesJson, Module.CurrentSessionId, RefsJson);
}

FString SOrlixAIPanel::MakeFocusedBlueprintRefsJson(const FString& BlueprintPath)
{
	// For /Game/Doors/BP_Door the path field holds the full text and the name field holds BP_Door.
	// Both are escaped, since they are placed inside quoted JSON strings.
	return FString::Printf(TEXT("[{\"path\":\"%s\",\"name\":\"%s\",\"class\":\"Blueprint\",\"focused\":true}]"),
		*PanelEscapeJsonText(BlueprintPath), *PanelEscapeJsonText(PanelBlueprintShortName(BlueprintPath)));
}

// Takes the reference list as given and does not add the active Blueprint, so a caller that wants
// it must include it in RefsJson.
void SOrlixAIPanel::LaunchAgentWithRefs(const FString& Text, const FString& RefsJson, const FString& ImagesJson)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	Module.LaunchAgent(Text, ImagesJson, Module.CurrentSessionId, RefsJson);
}

void SOrlixAIPanel::AbortAgent()
{
	// The panel changes no state of its own here; the page hears of a stop through
	// NotifyAgentStopped.
	FOrlixAIModule::Get().AbortAgent();
}
