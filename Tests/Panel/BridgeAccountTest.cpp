// The bridge's sign-in, consent and update calls through the page's binding, against the mock backend and the mock
// release feed on loopback: each answer reaches the asking panel as one script, in the order the page relies on.

#include "BridgeTestSupport.h"

#include "HAL/FileManager.h"
#include "OrlixAIAuth.h"
#include "MockReleaseFeed.h"
#include "ScopedPluginMount.h"
#include "StringPrinters.h"

using namespace BridgeTest;

namespace
{
	// The page function is tested for existence before it is called, and PollAndAwait cuts off
	// exactly this much to reach the argument.
	const FString PollPrefix = TEXT("window.onOrlixLoginPollResult && window.onOrlixLoginPollResult(");

	class BridgeAccountTest : public FBridgeTest
	{
	protected:
		/** Polls once and waits for the page's answer; the answer's argument text. */
		FString PollAndAwait(const FString& Code)
		{
			// Scripts accumulate over the whole test, so the wait is for one more answer than
			// before; an earlier poll's answer would otherwise end it at once.
			const int32 Before = CallsOf(TEXT("onOrlixLoginPollResult")).Num();
			Call(TEXT("pollorlixlogin"), {Str(Code)});
			EXPECT_TRUE(PumpGameThreadUntil([&] { return CallsOf(TEXT("onOrlixLoginPollResult")).Num() > Before; }));
			const TArray<FString> Answers = CallsOf(TEXT("onOrlixLoginPollResult"));
			// Dropping the prefix and the closing parenthesis leaves the bare argument, such as
			// {"status":"pending"}. If the wait timed out, this is the previous answer or an empty
			// string, after the expectation has already failed.
			return Answers.IsEmpty() ? FString() : Answers.Last().Mid(PollPrefix.Len()).LeftChop(1);
		}

		/** The position of the last script calling Name, or INDEX_NONE. */
		int32 LastIndexOf(const FString& Name) const
		{
			// Searches the unfiltered script list, because positions of two different callbacks
			// can only be compared there; CallsOf keeps the order within one callback but loses
			// the place among the others.
			const TArray<FString>& Scripts = Panel->WebBrowser->GetExecutedScripts();
			for (int32 Index = Scripts.Num() - 1; Index >= 0; --Index)
			{
				if (Scripts[Index].StartsWith(TEXT("window.") + Name + TEXT(" && ")))
				{
					return Index;
				}
			}
			return INDEX_NONE;
		}

		static void StoreSignIn()
		{
			FOrlixAIAuthSession Session;
			Session.Token = TEXT("tok-stored");
			Session.Email = TEXT("stored@example.com");
			// A failed assertion leaves only this helper, and the calling test carries on without
			// a session.
			ASSERT_TRUE(OrlixAIAuth::SaveSession(Session));
		}
	};
}

TEST_F(BridgeAccountTest, AnEmptyCodeIsAnsweredAtOnceWithoutAskingTheBackend)
{
	Call(TEXT("pollorlixlogin"), {Str(TEXT(""))});
	// Nothing is pumped between the call and this check, so the answer has to be there when the
	// call returns. Comparing the whole list also rules out a second answer. The argument is a
	// script literal with single quotes, unlike the JSON of the other poll answers.
	EXPECT_EQ(CallsOf(TEXT("onOrlixLoginPollResult")),
		TArray<FString>{TEXT("window.onOrlixLoginPollResult && window.onOrlixLoginPollResult({status:'error',error:'missing code'})")});
	EXPECT_EQ(Backend.CountRequests("POST", "/auth/plugin/poll"), 0u);
}

TEST_F(BridgeAccountTest, APollAnswerCarriesTheStatusAndOnlyItsOwnFields)
{
	struct FCase
	{
		FMockBackendReply Reply;
		const TCHAR* Answer;
		const char* Why;
	};
	// The 410 and 404 replies have empty bodies, so their status comes from the HTTP code alone.
	// Answers are compared as exact text, which makes an extra field or a different field order a
	// failure.
	const FCase Cases[] = {
		{{200, "{\"status\":\"pending\"}"}, TEXT("{\"status\":\"pending\"}"), "pending"},
		{{410, "{}"}, TEXT("{\"status\":\"expired\"}"), "expired"},
		{{404, "{}"}, TEXT("{\"status\":\"not_found\"}"), "unknown code"},
		{{500, "{}"}, TEXT("{\"status\":\"error\",\"error\":\"Backend HTTP 500.\"}"), "an error carries its text"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Backend.SetRoute("POST", "/auth/plugin/poll", Case.Reply);
		EXPECT_EQ(PollAndAwait(TEXT("dev-code")), Case.Answer);
	}
	EXPECT_FALSE(CallBool(TEXT("hasorlixsession")));
}

TEST_F(BridgeAccountTest, AClaimedSignInIsStoredBeforeThePageHearsOfItAndAFreshInitialStateFollowsTheCheck)
{
	// The apostrophe and the double quote test the escaping: inside the JSON answer the first
	// passes unchanged and the second keeps its backslash. The token and the user id must not
	// appear in the answer.
	Backend.SetRoute("POST", "/auth/plugin/poll",
		{200, "{\"status\":\"claimed\",\"token\":\"tok-1\",\"user\":{\"id\":\"u-1\",\"email\":\"o'neil@example.com\",\"display_name\":\"O\\\"Neil\"}}"});
	Backend.SetRoute("GET", "/auth/plugin/me", {200, "{\"user\":{\"id\":\"u-1\",\"email\":\"o'neil@example.com\"}}"});
	// Loading the page may already have delivered an initial state, so only a growth in the count
	// shows a new one.
	const int32 StatesBefore = CallsOf(TEXT("onInitialState")).Num();

	EXPECT_EQ(PollAndAwait(TEXT("dev-code")), TEXT("{\"status\":\"claimed\",\"email\":\"o'neil@example.com\",\"display_name\":\"O\\\"Neil\"}"));
	EXPECT_TRUE(CallBool(TEXT("hasorlixsession"))) << "stored before the answer ran";
	EXPECT_EQ(CallString(TEXT("getsessionemail")), TEXT("o'neil@example.com"));
	ASSERT_TRUE(PumpGameThreadUntil([&] { return CallsOf(TEXT("onInitialState")).Num() > StatesBefore; }));
	EXPECT_EQ(Backend.CountRequests("GET", "/auth/plugin/me"), 1u);
	// A missing script has position INDEX_NONE, which is -1 and would pass as earlier. The
	// comparison means something only because the poll's answer was already seen above.
	EXPECT_LT(LastIndexOf(TEXT("onOrlixLoginPollResult")), LastIndexOf(TEXT("onInitialState")));

	Call(TEXT("orlixlogout"));
	EXPECT_FALSE(CallBool(TEXT("hasorlixsession")));
	EXPECT_EQ(CallString(TEXT("getsessionemail")), TEXT(""));
}

TEST_F(BridgeAccountTest, AClaimedSignInThatCannotBeStoredIsAnErrorAndIsNotChecked)
{
	// A file where the configuration folder should be: the sign-in cannot be written.
	ASSERT_TRUE(IFileManager::Get().DeleteDirectory(*(Home / TEXT(".orlix")), false, true));
	// With a plain file under that name, the folder can't be created again, so saving the session
	// fails.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Home / TEXT(".orlix"))));
	Backend.SetRoute("POST", "/auth/plugin/poll", {200, "{\"status\":\"claimed\",\"token\":\"tok-1\",\"user\":{\"email\":\"a@b.c\"}}"});
	const int32 StatesBefore = CallsOf(TEXT("onInitialState")).Num();

	EXPECT_EQ(PollAndAwait(TEXT("dev-code")), TEXT("{\"status\":\"error\",\"error\":\"Could not store the sign-in on this machine.\"}"));
	EXPECT_FALSE(CallBool(TEXT("hasorlixsession")));
	// A later poll's round trip: a check started by the first would have reached the backend before it.
	Backend.SetRoute("POST", "/auth/plugin/poll", {200, "{\"status\":\"pending\"}"});
	PollAndAwait(TEXT("dev-code"));
	EXPECT_EQ(Backend.CountRequests("GET", "/auth/plugin/me"), 0u);
	// Absence can only be checked after enough has happened: the second poll has completed its
	// round trip, so an unchanged count shows that the failed claim brought no new state.
	EXPECT_EQ(CallsOf(TEXT("onInitialState")).Num(), StatesBefore);
}

TEST_F(BridgeAccountTest, TheLoginStartAnswersWithTheCodesInOrderOrWithOnlyTheError)
{
	struct FCase
	{
		FMockBackendReply Reply;
		const TCHAR* Answer;
		const char* Why;
	};
	// The reply lists the address first and the answer lists the code first, so the fields are
	// written in a fixed order and not copied through. The ampersand and the single quotes in the
	// address must arrive unchanged.
	const FCase Cases[] = {
		{{200, "{\"verification_url\":\"https://orlix.ai/device?a=1&b='x'\",\"code\":\"C-1\",\"confirm_number\":\"42\",\"expires_in_seconds\":600,"
			   "\"poll_interval_seconds\":3}"},
			TEXT("{\"code\":\"C-1\",\"confirm_number\":\"42\",\"verification_url\":\"https://orlix.ai/device?a=1&b='x'\",\"expires_in_seconds\":600,"
				 "\"poll_interval_seconds\":3}"),
			"the codes"},
		{{500, "{}"}, TEXT("{\"error\":\"Backend HTTP 500.\"}"), "a failure"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Backend.SetRoute("POST", "/auth/plugin/start", Case.Reply);
		const int32 Before = CallsOf(TEXT("onOrlixLoginResult")).Num();
		Call(TEXT("beginorlixlogin"));
		// This has to be an assertion, since taking the last element below needs at least one
		// answer.
		ASSERT_TRUE(PumpGameThreadUntil([&] { return CallsOf(TEXT("onOrlixLoginResult")).Num() > Before; }));
		EXPECT_EQ(CallsOf(TEXT("onOrlixLoginResult")).Last(), FString(TEXT("window.onOrlixLoginResult && window.onOrlixLoginResult(")) + Case.Answer + TEXT(")"));
	}
}

TEST_F(BridgeAccountTest, ARecordedConsentRefreshesTheInitialStateFirstAFailedOneOnlyAnswersFalse)
{
	StoreSignIn();
	// The failing reply comes first, while no consent has been recorded, so the unchanged state
	// count belongs to the failure alone.
	Backend.SetRoute("POST", "/auth/plugin/telemetry/consent", {500, "{}"});
	const int32 StatesBefore = CallsOf(TEXT("onInitialState")).Num();
	Call(TEXT("accepttelemetryconsent"));
	ASSERT_TRUE(PumpGameThreadUntil([&] { return !CallsOf(TEXT("onTelemetryConsentResult")).IsEmpty(); }));
	EXPECT_EQ(CallsOf(TEXT("onTelemetryConsentResult")).Last(), TEXT("window.onTelemetryConsentResult && window.onTelemetryConsentResult(false)"));
	EXPECT_EQ(CallsOf(TEXT("onInitialState")).Num(), StatesBefore);

	Backend.SetRoute("POST", "/auth/plugin/telemetry/consent", {200, "{}"});
	Call(TEXT("accepttelemetryconsent"));
	// The false answer from the first call is still in the list, so the second call is finished at
	// two.
	ASSERT_TRUE(PumpGameThreadUntil([&] { return CallsOf(TEXT("onTelemetryConsentResult")).Num() == 2; }));
	EXPECT_EQ(CallsOf(TEXT("onTelemetryConsentResult")).Last(), TEXT("window.onTelemetryConsentResult && window.onTelemetryConsentResult(true)"));
	// The state is sent before the consent answer, so once that answer is in, the count needs no
	// wait of its own.
	EXPECT_EQ(CallsOf(TEXT("onInitialState")).Num(), StatesBefore + 1);
	EXPECT_LT(LastIndexOf(TEXT("onInitialState")), LastIndexOf(TEXT("onTelemetryConsentResult")));
	EXPECT_TRUE(CallBool(TEXT("istelemetryconsented")));
}

TEST_F(BridgeAccountTest, OnlyTheFirstAutomaticUpdateCheckOfTheProcessAsksTheFeedWhicheverPanelMakesIt)
{
	FScopedPluginMount Plugin(TEXT("1.0.0"));
	FMockReleaseFeed Feed;
	Feed.SetManifest(FMockReleaseFeed::ManifestFor("99.0.0", Feed.GetOrigin() + "/downloads/OrlixAI.zip", 1234));
	// Declared after the feed and therefore destroyed before it, so the variable doesn't outlive
	// the server it points to.
	FScopedEnvironmentVariable FeedVariable(TEXT("ORLIX_RELEASE_FEED_URL"), UTF8_TO_TCHAR(Feed.GetOrigin().c_str()));
	const TSharedPtr<SOrlixAIPanel> Second = AddLoadedPanel();

	Call(TEXT("autocheckforupdate"));
	ASSERT_TRUE(PumpGameThreadUntil([&] { return !CallsOf(TEXT("onUpdateCheckResult")).IsEmpty(); }));
	Call(TEXT("autocheckforupdate"), {}, Second);
	// The explicit check gives the second panel something to wait for, since a skipped automatic
	// check sends no answer. Two feed requests are then the first automatic check and this one; a
	// third would mean the second automatic check went out as well.
	Call(TEXT("checkforupdate"), {}, Second);
	ASSERT_TRUE(PumpGameThreadUntil([&] { return !CallsOf(TEXT("onUpdateCheckResult"), Second).IsEmpty(); }));
	EXPECT_EQ(Feed.GetServer().CountRequests("GET", "/functions/v1/releases-latest"), 2u) << "the second automatic check asked nothing";
	EXPECT_EQ(CallsOf(TEXT("onUpdateCheckResult"), Second).Num(), 1);

	const FString Script = CallsOf(TEXT("onUpdateCheckResult")).Last();
	const FString Prefix = TEXT("window.onUpdateCheckResult && window.onUpdateCheckResult(");
	ASSERT_TRUE(Script.StartsWith(Prefix));
	EXPECT_TRUE(Script.Contains(TEXT("\n\t\"current\": "))) << "written pretty";
	// The argument is parsed once the prefix and the closing parenthesis are gone, so the fields
	// below don't depend on the layout.
	const TSharedPtr<FJsonObject> Info = ParseObject(Script.Mid(Prefix.Len()).LeftChop(1));
	ASSERT_TRUE(Info.IsValid());
	EXPECT_EQ(Info->GetStringField(TEXT("current")), TEXT("1.0.0"));
	EXPECT_EQ(Info->GetStringField(TEXT("latest")), TEXT("99.0.0"));
	EXPECT_TRUE(Info->GetBoolField(TEXT("hasUpdate")));
	EXPECT_EQ(Info->GetNumberField(TEXT("size")), 1234.0);
	EXPECT_EQ(Info->GetStringField(TEXT("error")), TEXT(""));
}

TEST_F(BridgeAccountTest, AnInstallThatCannotStartAnswersWithItsError)
{
	Call(TEXT("installupdate"), {Str(TEXT("https://example.com/not-vetted.zip"))});
	ASSERT_TRUE(PumpGameThreadUntil([&] { return !CallsOf(TEXT("onUpdateInstallResult")).IsEmpty(); }));
	// Only the start is compared, which leaves the wording of the error free to change. Like the
	// missing-code answer, this is a script literal with unquoted keys, so ParseObject is not used
	// on it.
	EXPECT_TRUE(CallsOf(TEXT("onUpdateInstallResult")).Last().StartsWith(TEXT("window.onUpdateInstallResult && window.onUpdateInstallResult({ok:false,error:'")));
}
