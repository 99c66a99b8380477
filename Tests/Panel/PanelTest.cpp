// The chat panel on the headless browser: page preparation, the script queue around the load, the sign-in checks,
// the focused Blueprint, the page's console and where the page may navigate.

#include "PanelTestSupport.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "AssetTestUtils.h"
#include "FreshProcess.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "IWebBrowserWindow.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "OrlixAIAgent.h"
#include "Panel/OrlixAIBridge.h"
#include "ScopedPluginMount.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "SlateTestUtils.h"
#include "StringPrinters.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"
#include "ScopedTempDirectory.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Panel/OrlixAIPageScript.h"

#include <sys/stat.h>

using namespace PanelTest;

namespace
{
	// Builds panels on a headless browser, moves their clock by hand with Tick, and reads the
	// outcome from the recorded scripts, the log and the mock backend's requests. Until the page
	// has loaded, scripts collect in PendingScripts; the load then posts a game-thread task that
	// binds the bridge, sends the waiting scripts and pushes the initial state. Sign-in checks and
	// the search for the focused Blueprint depend on ticked time, so stored sign-ins and backend
	// routes must be in place before the load or tick that uses them. ValidReply describes an
	// account that has given its consent.
	const char* const ValidReply = "{\"user\":{\"id\":\"u-1\",\"email\":\"dev@example.com\"},\"telemetry\":{\"consented_at\":\"2026-01-01T00:00:00Z\"}}";

	FString PreparedPagePath()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("OrlixAI/ui.html"));
	}
}

TEST_F(FPanelTest, WithoutTheBrowserEngineThePanelShowsItsMessageAndNeverRegisters)
{
	// Has to come before AddPanel, as the panel decides while it is being built whether it gets a
	// browser or only the message.
	FHeadlessWebBrowser::SetWebModuleAvailable(false);
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();

	EXPECT_FALSE(Panel->WebBrowser.IsValid());
	EXPECT_FALSE(Panel->Bridge.IsValid());
	EXPECT_EQ(Module().Panels.Num(), 0);
	// The line is matched in two pieces, which leaves out the value logged after "module=".
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("WebBrowser unavailable (module=")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT(", CEF=not loaded). Chat UI cannot be shown.")), 1);
	const TArray<TSharedRef<STextBlock>> Texts = OrlixSlateTest::FindWidgets<STextBlock>(Panel);
	ASSERT_EQ(Texts.Num(), 1) << "the message only";
	EXPECT_EQ(Texts[0]->GetText().ToString(), TEXT("Orlix: WebBrowser module not available. CEF is required for the chat UI."));
	Module().BroadcastJS(TEXT("window.a && window.a()"));
	EXPECT_EQ(Panel->PendingScripts.Num(), 0) << "broadcasts do not reach an unregistered panel";
	Panel->ExecuteJavascriptSafe(TEXT("window.b && window.b()"));
	EXPECT_EQ(Panel->PendingScripts.Num(), 1) << "scripts given to it wait for ever";
}

TEST_F(FPanelTest, ThePreparedPageCarriesThePlaceholdersHtmlEscapedAndLoadsFromItsFile)
{
	// Mounted before the panel is built, because the version goes into the page while the page is
	// prepared. The ampersand, angle brackets and apostrophes in it each have an HTML escape to
	// check.
	const FScopedPluginMount Plugin(TEXT("2.0 & <script>alert('v')</script>"));
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();

	const FString CopyPath = PreparedPagePath();
	EXPECT_EQ(Panel->WebBrowser->GetLoadedURL(), TEXT("file://") + CopyPath);
	FString Copy;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Copy, *CopyPath));
	EXPECT_TRUE(Copy.Contains(TEXT("content=\"2.0 &amp; &lt;script&gt;alert(&#39;v&#39;)&lt;/script&gt;\"")));
	EXPECT_TRUE(Copy.Contains(TEXT("content=\"") + OrlixAIAuth::GetBackendUrl() + TEXT("\"")));
	// The common start of the placeholder names: finding it would mean that one of them was left
	// unfilled.
	EXPECT_FALSE(Copy.Contains(TEXT("{{ORLIXAI_")));
	EXPECT_FALSE(Copy.Contains(TEXT("<script>alert")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Loaded ui.html from embedded (")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Loading WebUI from file://") + CopyPath), 1);

	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *CopyPath));
	ASSERT_GE(Bytes.Num(), 3);
	EXPECT_FALSE(Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF) << "UTF-8 without byte-order mark";

	EXPECT_TRUE(Panel->WebBrowser->GetBoundObjectNames().IsEmpty()) << "the bridge is bound only once the page has loaded";
	EXPECT_EQ(Module().Panels.Num(), 1);
	ASSERT_TRUE(Panel->Bridge.IsValid());
	// The bridge refers to its panel weakly, so the pointer is pinned first and the addresses are
	// compared to show that it leads back to this very panel.
	EXPECT_EQ(Panel->Bridge->Panel.Pin().Get(), &Panel.Get());
	CompleteLoad(Panel);
	EXPECT_EQ(Panel->WebBrowser->FindBoundObject(TEXT("orlixai")), Panel->Bridge.Get());
}

TEST_F(FPanelTest, APageCopyThatCannotBeWrittenIsShownFromMemory)
{
	// A file where the folder should be: neither the folder nor the copy can be made.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("in the way"), *(FPaths::ProjectSavedDir() / TEXT("OrlixAI"))));
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();

	// The browser gets the page as text under this internal address. The backend address found in
	// the contents shows that the placeholders are filled on this route too.
	EXPECT_EQ(Panel->WebBrowser->GetLoadedURL(), TEXT("about:orlixai"));
	EXPECT_TRUE(Panel->WebBrowser->GetLoadedContents().Contains(TEXT("content=\"") + OrlixAIAuth::GetBackendUrl() + TEXT("\"")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("Failed to write temp ui.html to ") + PreparedPagePath()), 1);
}

TEST_F(FPanelTest, ScriptsSentBeforeTheLoadRunInOrderAfterTheBindingAndBeforeTheInitialState)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	Panel->ExecuteJavascriptSafe(TEXT("window.a && window.a()"));
	Panel->ExecuteJavascriptSafe(TEXT("window.b && window.b()"));
	// Two stops before the page exists must not become two scripts. They stay out of
	// PendingScripts and reach the page later as one call, carrying the true of the second stop.
	Panel->NotifyAgentStopped(false);
	Panel->NotifyAgentStopped(true);
	Tick(Panel, 0.1f);
	EXPECT_TRUE(Panel->WebBrowser->GetExecutedScripts().IsEmpty());
	EXPECT_EQ(Panel->PendingScripts.Num(), 2) << "the agent-stopped call waits for the page";

	// Only reports the load. The panel answers by posting a task, so nothing has run until the
	// game thread is pumped below.
	Panel->WebBrowser->NotifyLoadCompleted();
	EXPECT_TRUE(Panel->WebBrowser->GetExecutedScripts().IsEmpty()) << "the page work runs as a game-thread task";
	PumpGameThreadOnce();
	const TArray<FString>& Scripts = Panel->WebBrowser->GetExecutedScripts();
	// At least three and not exactly three, because without a stored sign-in the load-time check
	// pushes a further initial state.
	ASSERT_GE(Scripts.Num(), 3);
	EXPECT_EQ(Scripts[0], TEXT("window.a && window.a()"));
	EXPECT_EQ(Scripts[1], TEXT("window.b && window.b()"));
	EXPECT_TRUE(Scripts[2].StartsWith(TEXT("window.onInitialState && window.onInitialState('', ")));
	EXPECT_EQ(Panel->PendingScripts.Num(), 0);

	// Two ticks but one expected call: a stop that has been sent must not be sent again.
	Tick(Panel, 0.1f);
	Tick(Panel, 0.1f);
	EXPECT_EQ(CallsOf(Panel, TEXT("onAgentStopped")), TArray<FString>{TEXT("window.onAgentStopped && window.onAgentStopped(true)")});
	Panel->ExecuteJavascriptSafe(TEXT("window.c && window.c()"));
	EXPECT_EQ(Panel->WebBrowser->GetExecutedScripts().Last(), TEXT("window.c && window.c()")) << "runs at once once loaded";
}

TEST_F(FPanelTest, TheInitialStateReportsTheConfigurationAndTheStoredSignIn)
{
	// The telemetry acknowledgement it reports stays known once a check has told it: a process of its own starts with
	// it unknown.
	if (!RunsInFreshProcess())
	{
		return;
	}
	FOrlixAIAgentConfig Config = Module().Config;
	Config.Model = TEXT("gpt-5.1-codex");
	// Leaves the Codex model without the key it needs, while the proxy key and the Anthropic key
	// are set. Neither may count in its place, which is why the call's third argument is expected
	// to be false.
	Config.OpenAIApiKey.Empty();
	Config.CodexProxyKey = TEXT("proxy-only");
	Config.AnthropicApiKey = TEXT("sk-ant");
	// The cast makes a value that no enumerator has. Here 7 must come out as "adaptive", and the 9
	// given as effort level below as "high".
	Config.ThinkingMode = static_cast<EThinkingMode>(7);
	Config.ThinkingBudgetTokens = 4096;
	Config.EffortLevel = static_cast<EEffortLevel>(9);
	Module().Config = Config;
	SignIn(TEXT("o'neil@example.com"));
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	// Set directly, without opening a Blueprint. The apostrophe and the backslash must both arrive
	// escaped.
	Panel->ActiveBlueprintPath = TEXT("/Game/It's\\BP");
	Panel->PushInitialState();

	// The page has not loaded, so the call is still waiting in the queue, where its full text can
	// be compared.
	ASSERT_EQ(Panel->PendingScripts.Num(), 1);
	EXPECT_EQ(Panel->PendingScripts[0], FString::Printf(TEXT("window.onInitialState && window.onInitialState('/Game/It\\'s\\\\BP', %s, false, '%s', 'adaptive', 'Adaptive', 4096, 'high', true, 'o\\'neil@example.com', false, false)"),
		Module().bServerRunning ? TEXT("true") : TEXT("false"), *FOrlixAIAgent::GetModelDisplayName(Config.Model)))
		<< "a Codex model needs the OpenAI key; out-of-range modes read as adaptive and high";
}

// A load always pushes one initial state. A second push may follow only when the check's result
// differs from what the first one told the page.
TEST_F(FPanelTest, TheLoadTimeCheckRefreshesThePageOnlyWhenItsPictureIsOutOfDate)
{
	struct FCase
	{
		const TCHAR* StoredEmail; // null: no stored sign-in
		FMockBackendReply Reply;
		// 1 for the push at the load alone, 2 when the check's result leads to another.
		int32 InitialStates;
		bool bSignedInAfter;
		const char* Why;
	};
	const FCase Cases[] = {
		{nullptr, {200, ValidReply}, 2, false, "no sign-in: the check answers Invalid at once"},
		{TEXT("Dev@Example.COM"), {200, ValidReply}, 1, true, "same e-mail in another case, consent given"},
		{TEXT("other@example.com"), {200, ValidReply}, 2, true, "another account"},
		{TEXT("dev@example.com"), {200, "{\"user\":{\"id\":\"u-1\",\"email\":\"dev@example.com\"},\"telemetry\":{\"consented_at\":null}}"}, 2, true,
			"consent known and not given"},
		{TEXT("dev@example.com"), {401, "{}"}, 2, false, "the backend rejects the sign-in"},
		{TEXT("dev@example.com"), {503, "{}"}, 1, true, "the backend cannot answer: nothing changes"},
	};
	// A running total, since the backend keeps counting requests across the rows. The row without
	// a stored sign-in sends none, so six rows end with five checks.
	size_t Checks = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The row before may have left its sign-in behind, and the first row needs there to be
		// none.
		OrlixAIAuth::Logout();
		if (Case.StoredEmail)
		{
			SignIn(Case.StoredEmail);
			++Checks;
		}
		// In place before the panel loads, because the load is what starts the check.
		Backend.SetRoute("GET", "/auth/plugin/me", Case.Reply);
		const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
		CompleteLoad(Panel);
		if (Case.StoredEmail)
		{
			WaitForChecks(Checks);
		}
		const TArray<FString> InitialStates = CallsOf(Panel, TEXT("onInitialState"));
		ASSERT_EQ(InitialStates.Num(), Case.InitialStates);
		EXPECT_EQ(InitialStates.Last().Contains(TEXT(", true, 'dev@example.com', ")) || InitialStates.Last().Contains(TEXT(", true, 'other@example.com', "))
				|| InitialStates.Last().Contains(TEXT(", true, 'Dev@Example.COM', ")),
			Case.bSignedInAfter);
	}
	// Also catches surplus requests, such as one sent for the row that has no sign-in.
	EXPECT_EQ(Backend.CountRequests("GET", "/auth/plugin/me"), Checks);
}

TEST_F(FPanelTest, TheSignInIsCheckedEvery300SecondsWhenOneIsStored)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	CompleteLoad(Panel);
	// Counted instead of assumed, as the load without a sign-in may push more than once.
	const int32 AtLoad = CallsOf(Panel, TEXT("onInitialState")).Num();

	Tick(Panel, 299.0f);
	// Brings the sum to 301 seconds, past the limit. With nobody signed in this sends no request,
	// yet the timer must start again from zero: the first case below expects silence at 299.5
	// seconds.
	Tick(Panel, 2.0f);
	// The condition never holds, so the pump runs to its limit and gives a check started by
	// mistake the time to show itself.
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_EQ(CallsOf(Panel, TEXT("onInitialState")).Num(), AtLoad) << "no session file: no check, the timer starts again";
	EXPECT_EQ(Backend.CountRequests("GET", "/auth/plugin/me"), 0u);

	struct FCase
	{
		FMockBackendReply Reply;
		int32 NewInitialStates;
		const char* Why;
	};
	const FCase Cases[] = {
		{{200, ValidReply}, 0, "still valid"},
		{{503, "{}"}, 0, "backend unavailable"},
		{{401, "{}"}, 1, "rejected: the page falls back to sign-in"},
	};
	size_t Checks = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		SignIn(TEXT("dev@example.com"));
		Backend.SetRoute("GET", "/auth/plugin/me", Case.Reply);
		const int32 Before = CallsOf(Panel, TEXT("onInitialState")).Num();
		// Together with the half second below this closes in on the limit from both sides: nothing
		// at 299.5, a check at exactly 300. The timer then starts over for the next row.
		Tick(Panel, 299.5f);
		PumpGameThreadUntil([] { return false; }, 20);
		EXPECT_EQ(Backend.CountRequests("GET", "/auth/plugin/me"), Checks) << "not before 300 seconds";
		Tick(Panel, 0.5f);
		// The total goes up by one for each row, so a check that never starts is noticed here.
		WaitForChecks(++Checks);
		EXPECT_EQ(CallsOf(Panel, TEXT("onInitialState")).Num(), Before + Case.NewInitialStates);
	}
}

namespace
{
	/** A stand-in for the system's URL opener that appends each address it is given to a file. */
	class FPanelTestUrlOpener
	{
	public:
		FPanelTestUrlOpener()
		{
			// The steps build on each other: the script is written, then made executable, and only
			// then named in the environment variable.
			const FString Opener = Folder.GetPath() / TEXT("opener.sh");
			// Printf turns the doubled percent sign into a single one, leaving the shell a printf
			// that writes its first argument and a line break. The >> appends, so addresses opened
			// earlier stay in the file.
			EXPECT_TRUE(FFileHelper::SaveStringToFile(FString::Printf(TEXT("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n"), *GetLogPath()), *Opener));
			EXPECT_EQ(chmod(TCHAR_TO_UTF8(*Opener), 0755), 0);
			Variable = MakeUnique<FScopedEnvironmentVariable>(TEXT("ORLIX_URL_OPENER"), *Opener);
		}

		FString GetLogPath() const { return Folder.GetPath() / TEXT("opened.txt"); }

		/** The addresses opened so far, waiting until there are at least Count. */
		TArray<FString> WaitForOpened(int32 Count) const
		{
			TArray<FString> Lines;
			// The script runs outside this process and writes in its own time, so the file is read
			// afresh on each round. If the wait runs out, the lines found so far are still
			// returned and the caller's comparison shows what is missing.
			PumpGameThreadUntil([&] {
				FString Text;
				FFileHelper::LoadFileToString(Text, *GetLogPath());
				Lines.Reset();
				Text.ParseIntoArrayLines(Lines);
				return Lines.Num() >= Count;
			});
			return Lines;
		}

	private:
		// Declared before Variable and so destroyed after it: the environment stops naming the
		// script before its folder object goes.
		FScopedTempDirectory Folder;
		// Held by pointer because it can be created only once the constructor knows the script's
		// path.
		TUniquePtr<FScopedEnvironmentVariable> Variable;
	};
}

TEST_F(FPanelTest, TheToolbarOpensTheDocumentationAndTheTwoDialogsAndTheCoverGoesOnceLoaded)
{
	// Declared before the panel so that it is destroyed after it; the widgets and dialogs need a
	// Slate application while they exist.
	const OrlixSlateTest::FScopedSlateApplication Slate;
	const FPanelTestUrlOpener Opener;
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();

	struct FButtonCase
	{
		const TCHAR* Label;
		const TCHAR* ToolTip;
		const TCHAR* Icon;
	};
	const FButtonCase Buttons[] = {
		{TEXT("Docs"), TEXT("Open the Orlix documentation"), TEXT("Icons.Help")},
		{TEXT("Keystore"), TEXT("Keystore — manage API keys"), TEXT("Icons.Settings")},
		{TEXT("Report Bug"), TEXT("Report a bug to the OrlixAI team"), TEXT("Icons.Warning")},
	};
	const TArray<TSharedRef<SButton>> Found = OrlixSlateTest::FindWidgets<SButton>(Panel);
	ASSERT_EQ(Found.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Buttons[Index].Label));
		// Compares addresses, so the button found by its label must be the very widget at this
		// position. That fixes the order as well as the labels.
		EXPECT_EQ(OrlixSlateTest::FindButton(Panel, Buttons[Index].Label).Get(), &Found[Index].Get()) << "in this order";
		EXPECT_EQ(Found[Index]->GetToolTipText().ToString(), Buttons[Index].ToolTip);
		const TArray<TSharedRef<SImage>> Icons = OrlixSlateTest::FindWidgets<SImage>(Found[Index]);
		ASSERT_EQ(Icons.Num(), 1);
		EXPECT_EQ(Icons[0]->GetImage(), FAppStyle::GetBrush(Buttons[Index].Icon));
	}

	// Fetched while the page is still loading and kept, so that the same widget is tested before
	// and after the load.
	const TSharedPtr<STextBlock> Loading = OrlixSlateTest::FindTextBlock(Panel, TEXT("Loading..."));
	ASSERT_TRUE(Loading.IsValid());
	EXPECT_TRUE(OrlixSlateTest::IsUsable(Panel, Loading.ToSharedRef())) << "the cover shows while the page loads";
	CompleteLoad(Panel);
	EXPECT_FALSE(OrlixSlateTest::IsUsable(Panel, Loading.ToSharedRef()));
	// Collapsed and not merely hidden: a hidden Slate widget would still take up its room in the
	// layout.
	EXPECT_EQ(Panel->LoadingOverlay->GetVisibility(), EVisibility::Collapsed);

	ASSERT_TRUE(OrlixSlateTest::ClickButton(Panel, TEXT("Docs")));
	// Waits, because the address is recorded by the opener script and not by the click itself.
	EXPECT_EQ(Opener.WaitForOpened(1), TArray<FString>{OrlixAIAuth::GetBackendUrl() + TEXT("/docs")});
	ASSERT_TRUE(OrlixSlateTest::ClickButton(Panel, TEXT("Keystore")));
	EXPECT_EQ(OrlixSlateTest::FindWindowsByTitle(TEXT("Orlix Settings")).Num(), 1);
	ASSERT_TRUE(OrlixSlateTest::ClickButton(Panel, TEXT("Report Bug")));
	EXPECT_EQ(OrlixSlateTest::FindWindowsByTitle(TEXT("Report a Bug")).Num(), 1);
}

namespace
{
	/** An asset editor as the Blueprint editor registers one: open while it lives. */
	class FPanelTestBlueprintEditor : public IAssetEditorInstance
	{
	public:
		explicit FPanelTestBlueprintEditor(UObject* InAsset) : Asset(InAsset)
		{
			// Tells the subsystem directly, so an asset counts as open without any real editor
			// window.
			GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->NotifyAssetOpened(Asset, this);
		}
		// Destroying the object is how the tests close an editor: by removing it from a map or by
		// leaving its scope.
		~FPanelTestBlueprintEditor() override { GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->NotifyEditorClosed(this); }
		FName GetEditorName() const override { return TEXT("BlueprintEditor"); }
		void FocusWindow(UObject*) override {}
		bool CloseWindow() override { return true; }

	private:
		UObject* Asset;
	};
}

TEST_F(FPanelTest, TheFocusFollowsTheBlueprintEditorOpenedLast)
{
	UBlueprint* const Blueprints[] = {
		MakeTestBlueprint(TEXT("/Game/BP_First"), AActor::StaticClass()),
		MakeTestBlueprint(TEXT("/Game/O'Brien/BP_Second"), AActor::StaticClass()),
		MakeTestBlueprint(TEXT("/Game/BP_Third"), AActor::StaticClass()),
	};
	// A package is an object that can be opened like an asset but is not a UBlueprint.
	UObject* const NotABlueprint = NewObject<UPackage>(nullptr, TEXT("/Game/NotABlueprint"));
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	CompleteLoad(Panel);

	// Keyed by the index into Blueprints. Removing an entry destroys the editor, which reports
	// itself closed.
	TMap<int32, TUniquePtr<FPanelTestBlueprintEditor>> Open;
	struct FStep
	{
		int32 Open; // index into Blueprints, -1 for none, 9 for the other asset
		// Also an index into Blueprints, or -1 for none, and applied after Open. The same number
		// in both opens and closes an editor within one step, before the panel polls.
		int32 Close;
		const TCHAR* Focus;
		bool bSent;
		const char* Why;
	};
	// The steps build on one another. After the first three, First and Second are open and Second
	// has the focus. Closing Second falls back to First, opening Third takes the focus, closing
	// First changes nothing, and closing Third leaves no Blueprint, so an empty path is sent.
	const FStep Steps[] = {
		{9, -1, TEXT(""), false, "another asset is no Blueprint"},
		{0, -1, TEXT("/Game/BP_First"), true, "the first Blueprint editor"},
		{1, -1, TEXT("/Game/O'Brien/BP_Second"), true, "a second one takes the focus"},
		{-1, -1, TEXT("/Game/O'Brien/BP_Second"), false, "nothing changed"},
		{2, 2, TEXT("/Game/O'Brien/BP_Second"), false, "opened and closed between two polls"},
		{-1, 1, TEXT("/Game/BP_First"), true, "closing the focused one falls back to the first remaining"},
		{2, -1, TEXT("/Game/BP_Third"), true, "a newly opened one"},
		{-1, 0, TEXT("/Game/BP_Third"), false, "closing another one keeps the focus"},
		{-1, 2, TEXT(""), true, "the last one closed"},
	};
	// Kept outside the map and open to the end, so the last step expects an empty focus even
	// though another asset is still open.
	TUniquePtr<FPanelTestBlueprintEditor> OtherEditor;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Why);
		if (Step.Open == 9)
		{
			OtherEditor = MakeUnique<FPanelTestBlueprintEditor>(NotABlueprint);
		}
		else if (Step.Open >= 0)
		{
			Open.Add(Step.Open, MakeUnique<FPanelTestBlueprintEditor>(Blueprints[Step.Open]));
		}
		if (Step.Close >= 0)
		{
			Open.Remove(Step.Close);
		}
		const int32 SentBefore = CallsOf(Panel, TEXT("onBlueprintChanged")).Num();
		// The first 0.3 seconds fall short of the half-second interval; the second bring the step
		// to 0.6 and the poll runs.
		Tick(Panel, 0.3f);
		EXPECT_EQ(CallsOf(Panel, TEXT("onBlueprintChanged")).Num(), SentBefore) << "polled every 0.5 seconds only";
		Tick(Panel, 0.3f);
		EXPECT_EQ(Panel->ActiveBlueprintPath, Step.Focus);
		const TArray<FString> Sent = CallsOf(Panel, TEXT("onBlueprintChanged"));
		ASSERT_EQ(Sent.Num(), SentBefore + (Step.bSent ? 1 : 0));
		if (Step.bSent)
		{
			// Built with the same function the panel's scripts come from, so the apostrophe in
			// /Game/O'Brien is expected in its quoted form.
			EXPECT_EQ(Sent.Last(), OrlixAIPageScript::BlueprintChangedCall(Step.Focus));
		}
	}
}

TEST_F(FPanelTest, TheFocusIgnoresLetterCaseOfTheSamePath)
{
	UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Case"), AActor::StaticClass());
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	CompleteLoad(Panel);
	// Gives the panel a memory of this Blueprint in two spellings that both differ from
	// /Game/BP_Case. A comparison that minds letter case would take the editor for a new one,
	// change the path and send a call.
	Panel->ActiveBlueprintPath = TEXT("/game/bp_case");
	Panel->LastEditedBlueprints = {TEXT("/GAME/BP_CASE")};
	const FPanelTestBlueprintEditor Editor(Blueprint);
	Tick(Panel, 0.5f);
	EXPECT_EQ(Panel->ActiveBlueprintPath, TEXT("/game/bp_case")) << "already known, in another case";
	EXPECT_TRUE(CallsOf(Panel, TEXT("onBlueprintChanged")).IsEmpty());
}

TEST_F(FPanelTest, ThePageConsoleGoesToTheLogBySeverity)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	struct FCase
	{
		EWebBrowserConsoleLogSeverity Severity;
		ELogVerbosity::Type Verbosity;
		const TCHAR* Logged;
	};
	// Errors and warnings carry the source and line; the rest give the bare message at Log level.
	// That includes the page's Fatal, since Unreal's own Fatal verbosity would bring down the
	// process.
	const FCase Cases[] = {
		{EWebBrowserConsoleLogSeverity::Error, ELogVerbosity::Error, TEXT("[WebUI] boom (ui.html:12)")},
		{EWebBrowserConsoleLogSeverity::Warning, ELogVerbosity::Warning, TEXT("[WebUI] boom (ui.html:12)")},
		{EWebBrowserConsoleLogSeverity::Info, ELogVerbosity::Log, TEXT("[WebUI] boom")},
		{EWebBrowserConsoleLogSeverity::Debug, ELogVerbosity::Log, TEXT("[WebUI] boom")},
		{EWebBrowserConsoleLogSeverity::Fatal, ELogVerbosity::Log, TEXT("[WebUI] boom")},
		{EWebBrowserConsoleLogSeverity::Default, ELogVerbosity::Log, TEXT("[WebUI] boom")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int32>(Case.Severity));
		// Compared as a difference, because four of the rows log the same text at the same level
		// and the count keeps growing.
		const int32 Before = Log.Count(Case.Verbosity, Case.Logged);
		Panel->WebBrowser->NotifyConsoleMessage(TEXT("boom"), TEXT("ui.html"), 12, Case.Severity);
		EXPECT_EQ(Log.Count(Case.Verbosity, Case.Logged), Before + 1);
	}
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("[WebUI] boom (")), 0) << "other severities log the message only";
}

TEST_F(FPanelTest, ThePageStaysOnItselfAndWebAddressesOpenOutside)
{
	const FPanelTestUrlOpener Opener;
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	// Asked of the browser, as the page's own address depends on where the temporary project lies.
	const FString PageUrl = Panel->WebBrowser->GetLoadedURL();

	struct FCase
	{
		FString Url;
		// What the navigation handler must return: true stops the browser from following the
		// address.
		bool bCancelled;
		bool bOpenedOutside;
		const char* Why;
	};
	const FCase Cases[] = {
		{PageUrl, false, false, "the prepared page itself"},
		{PageUrl + TEXT("#settings"), false, false, "a place within the page"},
		{TEXT("https://example.com/docs?a=1"), true, true, "web pages open in the system's browser"},
		{TEXT("HTTP://example.com/"), true, true, "in any letter case"},
		{TEXT("file:///etc/passwd"), true, false, "another file"},
		{TEXT("javascript:alert(1)"), true, false, "script addresses"},
		{TEXT("about:blank"), true, false, "another internal page"},
		{TEXT("data:text/html,<b>x</b>"), true, false, "data addresses"},
	};
	int32 Outside = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A warning is due only for an address that is stopped and not passed on. Web addresses
		// are stopped too, but they open outside and must not be reported as blocked.
		const int32 WarningsBefore = Log.Count(ELogVerbosity::Warning, TEXT("Blocked navigation to ") + Case.Url);
		EXPECT_EQ(Panel->WebBrowser->NotifyBeforeNavigation(Case.Url, FWebNavigationRequest()), Case.bCancelled);
		// An address that opens outside counts here and again for the pop-up below, so the two web
		// addresses add up to four openings.
		Outside += Case.bOpenedOutside ? 1 : 0;
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Blocked navigation to ") + Case.Url), WarningsBefore + (Case.bCancelled && !Case.bOpenedOutside ? 1 : 0));

		EXPECT_TRUE(Panel->WebBrowser->NotifyBeforePopup(Case.Url, TEXT(""))) << "pop-ups never open inside";
		Outside += Case.bOpenedOutside ? 1 : 0;
	}
	TArray<FString> Lines = Opener.WaitForOpened(Outside);
	// The openings are recorded by separate runs of the script, whose order is not guaranteed, so
	// both lists are sorted before they are compared.
	Lines.Sort();
	TArray<FString> Expected = {TEXT("HTTP://example.com/"), TEXT("HTTP://example.com/"), TEXT("https://example.com/docs?a=1"), TEXT("https://example.com/docs?a=1")};
	Expected.Sort();
	EXPECT_EQ(Lines, Expected);
}

TEST(PanelReferencesTest, TheFocusedBlueprintBecomesOneValidReferenceWithItsShortName)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Name;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("/Game/Blueprints/BP_Player"), TEXT("BP_Player"), "a package path: after the last slash"},
		{TEXT("/Game/Blueprints/BP_Player.BP_Player"), TEXT("BP_Player"), "an object path: after the last dot"},
		{TEXT("BP_Plain"), TEXT("BP_Plain"), "neither: the whole path"},
		{TEXT("/Game/Q\"uote\\Dir/BP_Odd"), TEXT("BP_Odd"), "a double quote and a backslash still give valid JSON"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<TSharedPtr<FJsonValue>> Refs;
		// Parsed and not compared as text, so the order of the fields does not matter, while a
		// quote or backslash left unescaped in the path would make the parse fail and stop the
		// test.
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(SOrlixAIPanel::MakeFocusedBlueprintRefsJson(Case.Path)), Refs));
		ASSERT_EQ(Refs.Num(), 1);
		const TSharedPtr<FJsonObject> Ref = Refs[0]->AsObject();
		// The path must come back from the parser exactly as given; only the name is shortened.
		EXPECT_EQ(Ref->GetStringField(TEXT("path")), Case.Path);
		EXPECT_EQ(Ref->GetStringField(TEXT("name")), Case.Name);
		EXPECT_EQ(Ref->GetStringField(TEXT("class")), TEXT("Blueprint"));
		EXPECT_TRUE(Ref->GetBoolField(TEXT("focused")));
	}
}
