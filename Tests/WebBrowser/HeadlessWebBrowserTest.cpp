// The headless browser widget and its driver: what the widget records, the events the driver fires, the registry
// of live widgets, and calls of a bound object's functions by name as a page makes them.

#include "Dom/JsonValue.h"
#include "HeadlessWebBrowser.h"
#include "IWebBrowserWindow.h"
#include "Modules/ModuleManager.h"
#include "ScriptTestObject.h"
#include "StringPrinters.h"
#include "SWebBrowser.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "WebBrowserModule.h"
#include <gtest/gtest.h>

namespace
{
	TSharedPtr<FJsonValue> JsonString(const TCHAR* Text) { return MakeShared<FJsonValueString>(Text); }
	TSharedPtr<FJsonValue> JsonBool(bool bValue) { return MakeShared<FJsonValueBoolean>(bValue); }
	TSharedPtr<FJsonValue> JsonNumber(double Value) { return MakeShared<FJsonValueNumber>(Value); }
}

TEST(HeadlessWebBrowser, RecordsLoadsAndScriptsInOrderAndFiresThePageEvents)
{
	// These are captured by reference, so they are declared before the widget and outlive it.
	int32 LoadsCompleted = 0;
	TArray<FString> Console;
	TArray<FString> Asked;
	TSharedRef<SWebBrowser> Browser = SNew(SWebBrowser)
		.InitialURL(FString())
		.ShowControls(false)
		.BackgroundColor(FColor(21, 21, 21, 255))
		.BrowserFrameRate(30)
		.OnLoadCompleted(FSimpleDelegate::CreateLambda([&LoadsCompleted] { ++LoadsCompleted; }))
		.OnConsoleMessage(FOnConsoleMessageDelegate::CreateLambda([&Console](const FString& Message, const FString& Source, int32 Line, EWebBrowserConsoleLogSeverity Severity) {
			Console.Add(FString::Printf(TEXT("%s@%s:%d/%d"), *Message, *Source, Line, static_cast<int32>(Severity)));
		}))
		.OnBeforeNavigation(SWebBrowser::FOnBeforeBrowse::CreateLambda([&Asked](const FString& Url, const FWebNavigationRequest& Request) {
			Asked.Add(Url);
			// True cancels. A file address gives false and goes ahead, a web address gives true
			// and is stopped.
			return !Url.StartsWith(TEXT("file://"));
		}))
		.OnBeforePopup(FOnBeforePopupDelegate::CreateLambda([&Asked](FString Url, FString Frame) {
			// The prefix keeps pop-up questions apart from navigations in the shared list.
			Asked.Add(TEXT("popup ") + Url + TEXT(" ") + Frame);
			return true;
		}));
	EXPECT_FALSE(Browser->GetConstructionArguments()._ShowControls);
	EXPECT_EQ(Browser->GetConstructionArguments()._BrowserFrameRate, 30);
	EXPECT_TRUE(Browser->GetPageActions().IsEmpty()) << "no initial address, no load";

	// No page has been asked for yet, but the script is recorded all the same and becomes action
	// 0.
	Browser->ExecuteJavascript(TEXT("early()"));
	Browser->LoadURL(TEXT("file:///tmp/ui.html"));
	// Asking for an address does not finish the load; the test has to play the page's part with
	// NotifyLoadCompleted, which sets IsLoaded and fires the delegate.
	EXPECT_FALSE(Browser->IsLoaded());
	Browser->NotifyLoadCompleted();
	EXPECT_TRUE(Browser->IsLoaded());
	Browser->ExecuteJavascript(TEXT("second()"));
	Browser->LoadString(TEXT("<p>x</p>"), TEXT("about:orlixai"));
	EXPECT_FALSE(Browser->IsLoaded()) << "a new page is loading";
	EXPECT_EQ(Browser->GetUrl(), TEXT("about:orlixai"));
	EXPECT_EQ(Browser->GetLoadedContents(), TEXT("<p>x</p>"));
	// Still 1: the LoadString page has not been reported as complete.
	EXPECT_EQ(LoadsCompleted, 1);

	using EKind = FHeadlessPageAction::EKind;
	const TArray<FHeadlessPageAction>& Actions = Browser->GetPageActions();
	// Loads and scripts share one list: early() at 0, the address at 1, second() at 2, the string
	// page at 3. That order tells which page had been asked for before a script.
	ASSERT_EQ(Actions.Num(), 4);
	EXPECT_TRUE(Actions[0].Kind == EKind::Script && Actions[0].Text == TEXT("early()"));
	EXPECT_TRUE(Actions[1].Kind == EKind::LoadURL && Actions[1].URL == TEXT("file:///tmp/ui.html"));
	EXPECT_TRUE(Actions[2].Kind == EKind::Script && Actions[2].Text == TEXT("second()"));
	EXPECT_TRUE(Actions[3].Kind == EKind::LoadString && Actions[3].URL == TEXT("about:orlixai") && Actions[3].Text == TEXT("<p>x</p>"));
	// The same scripts with the loads left out.
	EXPECT_EQ(Browser->GetExecutedScripts(), TArray<FString>({TEXT("early()"), TEXT("second()")}));

	Browser->NotifyConsoleMessage(TEXT("boom"), TEXT("file:///tmp/ui.html"), 12, EWebBrowserConsoleLogSeverity::Error);
	EXPECT_EQ(Console, TArray<FString>({TEXT("boom@file:///tmp/ui.html:12/5")}));

	EXPECT_FALSE(Browser->NotifyBeforeNavigation(TEXT("file:///tmp/ui.html"), FWebNavigationRequest()));
	EXPECT_TRUE(Browser->NotifyBeforeNavigation(TEXT("https://example.com/"), FWebNavigationRequest())) << "the handler cancels";
	EXPECT_TRUE(Browser->NotifyBeforePopup(TEXT("https://example.com/x"), TEXT("_blank")));
	// The handler is asked about the navigation it lets through as well as the one it cancels, and
	// the entries keep the order of the calls.
	EXPECT_EQ(Asked, TArray<FString>({TEXT("file:///tmp/ui.html"), TEXT("https://example.com/"), TEXT("popup https://example.com/x _blank")}));

	TSharedRef<SWebBrowser> Plain = SNew(SWebBrowser).InitialURL(TEXT("https://start.example/"));
	EXPECT_EQ(Plain->GetPageActions().Num(), 1) << "an initial address is loaded";
	EXPECT_FALSE(Plain->NotifyBeforeNavigation(TEXT("https://example.com/"), FWebNavigationRequest())) << "without a handler navigation goes ahead";
	EXPECT_FALSE(Plain->NotifyBeforePopup(TEXT("https://example.com/"), FString()));
	// No delegate is bound for these two, so there is nothing to compare; they have to return
	// without failing.
	Plain->NotifyLoadCompleted();
	Plain->NotifyConsoleMessage(TEXT("unheard"), FString(), 0, EWebBrowserConsoleLogSeverity::Info);
}

TEST(HeadlessWebBrowser, LiveBrowsersAreListedUntilDestroyedAndTheEngineCanBeSwitchedOff)
{
	// Shared pointers rather than references, because First is to be reset while the test runs.
	TSharedPtr<SWebBrowser> First = SNew(SWebBrowser).InitialURL(FString());
	TSharedPtr<SWebBrowser> Second = SNew(SWebBrowser).InitialURL(FString());
	EXPECT_NE(First->GetHeadlessId(), Second->GetHeadlessId());
	TArray<TSharedRef<SWebBrowser>> Live = FHeadlessWebBrowser::GetLiveBrowsers();
	// Exactly two requires that widgets of earlier tests are gone; the list follows the order of
	// creation.
	ASSERT_EQ(Live.Num(), 2);
	EXPECT_EQ(&Live[0].Get(), First.Get());
	EXPECT_EQ(&Live[1].Get(), Second.Get());
	// The array holds shared references, so First would stay alive after its reset if they were
	// kept.
	Live.Reset();

	// Read now, since First is null by the time the id is looked up again.
	const int32 FirstId = First->GetHeadlessId();
	EXPECT_EQ(FHeadlessWebBrowser::FindLiveBrowser(FirstId), First);
	First.Reset();
	EXPECT_EQ(FHeadlessWebBrowser::FindLiveBrowser(FirstId), nullptr);
	EXPECT_EQ(FHeadlessWebBrowser::GetLiveBrowsers().Num(), 1);

	IWebBrowserModule* Module = FModuleManager::LoadModulePtr<IWebBrowserModule>(TEXT("WebBrowser"));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsWebModuleAvailable());
	FHeadlessWebBrowser::SetWebModuleAvailable(false);
	EXPECT_FALSE(Module->IsWebModuleAvailable());
	// The switch is static and outlasts this test, so it is put back on for tests that follow.
	FHeadlessWebBrowser::SetWebModuleAvailable(true);
	EXPECT_TRUE(Module->IsWebModuleAvailable());
}

TEST(HeadlessWebBrowser, ABoundObjectsFunctionsAreCalledByLowerCaseNameWithPositionalArguments)
{
	// The strong pointer keeps the object from being garbage collected while the test and widget
	// use it.
	TStrongObjectPtr<UScriptTestObject> Object(NewObject<UScriptTestObject>(GetTransientPackage()));
	TSharedRef<SWebBrowser> Browser = SNew(SWebBrowser).InitialURL(FString());
	Browser->BindUObject(TEXT("OrlixAI"), Object.Get(), true);
	// Bound in mixed case and found in lower case, the spelling the calls below use.
	EXPECT_EQ(Browser->FindBoundObject(TEXT("orlixai")), Object.Get());

	struct FCall
	{
		const TCHAR* Function;
		TArray<TSharedPtr<FJsonValue>> Arguments;
		// EJson::None stands for a function without a result, where the result pointer has to stay
		// null.
		EJson ResultType;
		FString Result;
		const char* Why;
	};
	// The rows share one object and run in order: remember stores one text, so countremembered
	// then gives 1. Turning the largest int32 into a double loses nothing, and 2147483647 is odd,
	// hence false.
	const FCall Calls[] = {
		{TEXT("repeat"), {JsonString(TEXT("a'\"\\\n\u2028")), JsonBool(false), JsonNumber(2)}, EJson::String, TEXT("a'\"\\\n\u2028a'\"\\\n\u2028"), "a string result, text kept exactly"},
		{TEXT("repeat"), {JsonString(TEXT("x")), JsonBool(true), JsonNumber(0)}, EJson::String, TEXT(""), "an empty string result"},
		{TEXT("remember"), {JsonString(TEXT("kept"))}, EJson::None, FString(), "no result"},
		{TEXT("iseven"), {JsonNumber(-4)}, EJson::Boolean, TEXT("true"), "a boolean result"},
		{TEXT("ISEVEN"), {JsonNumber(2147483647)}, EJson::Boolean, TEXT("false"), "any letter case, the largest int32"},
		{TEXT("countremembered"), {}, EJson::Number, TEXT("1"), "a number result"},
	};
	for (const FCall& Call : Calls)
	{
		SCOPED_TRACE(Call.Why);
		TSharedPtr<FJsonValue> Result;
		FString Error;
		ASSERT_TRUE(Browser->CallBoundFunction(TEXT("orlixai"), Call.Function, Call.Arguments, Result, Error)) << TCHAR_TO_UTF8(*Error);
		if (Call.ResultType == EJson::None)
		{
			EXPECT_FALSE(Result.IsValid());
			continue;
		}
		ASSERT_TRUE(Result.IsValid());
		EXPECT_EQ(Result->Type, Call.ResultType);
		// AsString turns booleans and numbers into text as well, so one column serves the three
		// kinds: true becomes "true" and 1 becomes "1".
		EXPECT_EQ(Result->AsString(), Call.Result);
	}

	struct FRefusal
	{
		const TCHAR* Object;
		const TCHAR* Function;
		TArray<TSharedPtr<FJsonValue>> Arguments;
		// Part of the message is enough, as it is compared with Contains.
		const TCHAR* Error;
		const char* Why;
	};
	// Argument numbers in the messages start at 1, and a known function is named as declared,
	// Remember, while an unknown one is quoted as the caller wrote it. The value 2147483648 is one
	// more than an int32 holds, and 1.5 is refused rather than rounded.
	const FRefusal Refusals[] = {
		{TEXT("other"), TEXT("remember"), {JsonString(TEXT("x"))}, TEXT("No object is bound as 'other'"), "an unbound name"},
		{TEXT("orlixai"), TEXT("nosuchfunctionanywhere"), {}, TEXT("ScriptTestObject has no function 'nosuchfunctionanywhere'"), "an unknown function"},
		{TEXT("orlixai"), TEXT("remembered"), {}, TEXT("ScriptTestObject has no function 'remembered'"), "a member that is no function"},
		{TEXT("orlixai"), TEXT(""), {}, TEXT("ScriptTestObject has no function ''"), "an empty name"},
		{TEXT("orlixai"), TEXT("remember"), {}, TEXT("Remember takes 1 arguments, not 0"), "too few arguments"},
		{TEXT("orlixai"), TEXT("remember"), {JsonString(TEXT("a")), JsonString(TEXT("b"))}, TEXT("Remember takes 1 arguments, not 2"), "too many arguments"},
		{TEXT("orlixai"), TEXT("remember"), {JsonNumber(1)}, TEXT("Argument 1 (Text) of Remember must be a string, not a number"), "a number for a string"},
		{TEXT("orlixai"), TEXT("remember"), {MakeShared<FJsonValueNull>()}, TEXT("Argument 1 (Text) of Remember must be a string, not null"), "null for a string"},
		{TEXT("orlixai"), TEXT("remember"), {nullptr}, TEXT("Argument 1 (Text) of Remember must be a string, not null"), "a missing value"},
		{TEXT("orlixai"), TEXT("repeat"), {JsonString(TEXT("a")), JsonString(TEXT("true")), JsonNumber(1)},
			TEXT("Argument 2 (bUpper) of Repeat must be a boolean, not a string"), "a string for a boolean"},
		{TEXT("orlixai"), TEXT("iseven"), {JsonNumber(1.5)}, TEXT("Argument 1 (Value) of IsEven must be a whole number within 32 bits, not a number"), "a fraction"},
		{TEXT("orlixai"), TEXT("iseven"), {JsonNumber(2147483648.0)}, TEXT("must be a whole number within 32 bits"), "beyond int32"},
		{TEXT("orlixai"), TEXT("iseven"), {JsonBool(true)}, TEXT("must be a whole number within 32 bits, not a boolean"), "a boolean for a number"},
		{TEXT("orlixai"), TEXT("iseven"), {MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>())}, TEXT("not an array"), "an array"},
	};
	for (const FRefusal& Refusal : Refusals)
	{
		SCOPED_TRACE(Refusal.Why);
		// Filled beforehand, so that the check below proves a refusal clears the result.
		TSharedPtr<FJsonValue> Result = JsonString(TEXT("stale"));
		FString Error;
		EXPECT_FALSE(Browser->CallBoundFunction(Refusal.Object, Refusal.Function, Refusal.Arguments, Result, Error));
		EXPECT_TRUE(Error.Contains(Refusal.Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_FALSE(Result.IsValid());
	}
	EXPECT_EQ(Object->Remembered, TArray<FString>({TEXT("kept")})) << "a refused call runs nothing";
	// FNAME_Find looks a name up without adding it, so the check does not create what it looks
	// for.
	EXPECT_TRUE(FName(TEXT("nosuchfunctionanywhere"), FNAME_Find).IsNone()) << "a page's unknown names are not added to the name table";

	Browser->UnbindUObject(TEXT("orlixai"), Object.Get());
	TSharedPtr<FJsonValue> Result;
	FString Error;
	// countremembered worked before, so the failure comes from the unbinding.
	EXPECT_FALSE(Browser->CallBoundFunction(TEXT("orlixai"), TEXT("countremembered"), {}, Result, Error));
}
