// The bridge's run path called as the page calls it (window.ue.orlixai.<name>): the sign-in gate against the mock
// backend, the queue calls idle and during a run, and the calls that need the panel once it is gone.

#include "PanelTestSupport.h"

#include "Dom/JsonValue.h"
#include "HAL/PlatformTime.h"
#include "Panel/OrlixAIBridge.h"
#include "StringPrinters.h"

using namespace PanelTest;

namespace
{
	/** Positional arguments of a page call: strings, booleans and whole numbers. */
	using FPageArgs = TArray<TSharedPtr<FJsonValue>>;

	TSharedPtr<FJsonValue> Str(const TCHAR* Text)
	{
		return MakeShared<FJsonValueString>(Text);
	}

	TSharedPtr<FJsonValue> PageBool(bool bValue)
	{
		return MakeShared<FJsonValueBoolean>(bValue);
	}

	TSharedPtr<FJsonValue> PageNum(int32 Value)
	{
		return MakeShared<FJsonValueNumber>(Value);
	}

	class FBridgeRunTest : public FPanelTest
	{
	protected:
		void SetUp() override
		{
			FPanelTest::SetUp();
			// No key: a launch that gets through shows as the page's "no_api_key" error and starts nothing.
			FOrlixAIAgentConfig Config = Module().Config;
			Config.Model = TEXT("claude-sonnet-4-6");
			Config.AnthropicApiKey.Empty();
			Module().Config = Config;
			Panel = AddPanel();
			CompleteLoad(Panel.ToSharedRef());
			PumpGameThreadUntil([] { return false; }, 20);
		}

		void TearDown() override
		{
			FPlatformTime::SecondsOffsetForTesting = 0.0;
			Module().bAgentRunning = false;
			Panel.Reset();
			FPanelTest::TearDown();
		}

		/** Calls the bridge function by its lower-case name as the page does; the result as a JSON value. */
		TSharedPtr<FJsonValue> Call(const TCHAR* Name, const FPageArgs& Args = {})
		{
			TSharedPtr<FJsonValue> Result;
			FString Error;
			EXPECT_TRUE(Panel->WebBrowser->CallBoundFunction(TEXT("orlixai"), Name, Args, Result, Error)) << TCHAR_TO_UTF8(*Error);
			return Result;
		}

		int32 Count(const TCHAR* Callback) const { return CallsOf(Panel.ToSharedRef(), Callback).Num(); }
		int32 Launches() const { return Count(TEXT("onAgentEvent")); }

		TSharedPtr<SOrlixAIPanel> Panel;
	};
}

TEST_F(FBridgeRunTest, TheGateLaunchesOnlyWithASignInTheBackendDoesNotReject)
{
	struct FCase
	{
		bool bStored;
		double ClockOffset; // seconds after the sign-in was stored
		FMockBackendReply Reply;
		bool bLaunched;
		size_t BackendChecks;
		const char* Why;
	};
	const FCase Cases[] = {
		{false, 0.0, {200, "{}"}, false, 0, "no stored sign-in"},
		{true, 30.0, {401, "{}"}, true, 0, "a sign-in stored under 60 seconds ago is fresh"},
		{true, 61.0, {200, "{\"user\":{\"id\":\"u-1\"}}"}, true, 1, "stale: checked first, then launched"},
		{true, 61.0, {503, "{}"}, true, 1, "the backend cannot answer: launched anyway"},
		{true, 61.0, {200, "{}", "application/json", 0, true}, true, 1, "the backend is unreachable"},
		{true, 61.0, {401, "{}"}, false, 1, "rejected: no run, the page falls back to sign-in"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		OrlixAIAuth::Logout();
		FPlatformTime::SecondsOffsetForTesting = 0.0;
		if (Case.bStored)
		{
			SignIn(TEXT("dev@example.com"));
		}
		FPlatformTime::SecondsOffsetForTesting = Case.ClockOffset;
		Backend.SetRoute("GET", "/auth/plugin/me", Case.Reply);
		Backend.ClearRequests();
		const int32 LaunchesBefore = Launches();
		const int32 InitialStatesBefore = Count(TEXT("onInitialState"));

		EXPECT_FALSE(Call(TEXT("sendmessage"), {Str(TEXT("hello")), PageBool(false)}).IsValid()) << "no result";
		PumpGameThreadUntil([&] { return Launches() > LaunchesBefore || Count(TEXT("onInitialState")) > InitialStatesBefore; });

		EXPECT_EQ(Launches(), LaunchesBefore + (Case.bLaunched ? 1 : 0));
		EXPECT_EQ(Count(TEXT("onInitialState")), InitialStatesBefore + (Case.bLaunched ? 0 : 1));
		EXPECT_EQ(Backend.CountRequests("GET", "/auth/plugin/me"), Case.BackendChecks);
		if (!Case.bLaunched)
		{
			EXPECT_TRUE(CallsOf(Panel.ToSharedRef(), TEXT("onInitialState")).Last().Contains(TEXT(", false, '', "))) << "the page shows sign-in";
		}
	}
}

TEST_F(FBridgeRunTest, EverySendPathPassesTheGate)
{
	const TCHAR* const Sends[] = {TEXT("sendmessage"), TEXT("sendmessagewithimages"), TEXT("sendmessagewithrefs")};
	const FPageArgs ArgsOf[] = {
		{Str(TEXT("a")), PageBool(true)},
		{Str(TEXT("a")), PageBool(true), Str(TEXT("[]"))},
		{Str(TEXT("a")), Str(TEXT("[]")), Str(TEXT("[]"))},
	};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Sends[Index]));
		const int32 InitialStatesBefore = Count(TEXT("onInitialState"));
		Call(Sends[Index], ArgsOf[Index]);
		EXPECT_EQ(Count(TEXT("onInitialState")), InitialStatesBefore + 1) << "no sign-in: refused at once";
		SignIn(TEXT("dev@example.com"));
		const int32 LaunchesBefore = Launches();
		Call(Sends[Index], ArgsOf[Index]);
		ASSERT_TRUE(PumpGameThreadUntil([&] { return Launches() > LaunchesBefore; }));
		OrlixAIAuth::Logout();
	}
}

TEST_F(FBridgeRunTest, QueueCallsPassTheGateWhenIdleAndQueueUngatedDuringARun)
{
	// Idle without a sign-in, each would start a run at once: refused like a send.
	const int32 InitialStatesBefore = Count(TEXT("onInitialState"));
	Call(TEXT("enqueuemessage"), {Str(TEXT("one")), Str(TEXT("[]")), Str(TEXT(""))});
	Call(TEXT("steernow"), {Str(TEXT("two")), Str(TEXT("[]")), Str(TEXT(""))});
	Call(TEXT("steerqueued"), {Str(TEXT("no-such-id"))});
	EXPECT_EQ(Count(TEXT("onInitialState")), InitialStatesBefore + 3);
	EXPECT_EQ(Launches(), 0);
	EXPECT_EQ(Call(TEXT("getqueuejson"))->AsString(), TEXT("[]"));

	// Signed in and idle: the message launches at once (here it meets the missing key).
	SignIn(TEXT("dev@example.com"));
	Call(TEXT("enqueuemessage"), {Str(TEXT("three")), Str(TEXT("[]")), Str(TEXT(""))});
	ASSERT_TRUE(PumpGameThreadUntil([&] { return Launches() == 1; }));

	// During a run no sign-in is needed: the messages queue and the page sees the queue.
	OrlixAIAuth::Logout();
	Module().bAgentRunning = true;
	Call(TEXT("enqueuemessage"), {Str(TEXT("four")), Str(TEXT("[]")), Str(TEXT(""))});
	Call(TEXT("enqueuemessage"), {Str(TEXT("five")), Str(TEXT("[]")), Str(TEXT(""))});
	EXPECT_EQ(Count(TEXT("onQueueState")), 2);
	const TSharedPtr<FJsonValue> Queue = Call(TEXT("getqueuejson"));
	ASSERT_TRUE(Queue.IsValid());
	TArray<FString> Texts;
	for (const FQueuedMessage& Message : Module().MessageQueue.Messages)
	{
		Texts.Add(Message.Text);
	}
	EXPECT_EQ(Texts, (TArray<FString>{TEXT("four"), TEXT("five")}));
	EXPECT_EQ(Queue->AsString(), Module().GetQueueJson());

	const FString FiveId = Module().MessageQueue.Messages[1].Id;
	Call(TEXT("movequeued"), {Str(*FiveId), PageNum(0)});
	Call(TEXT("editqueued"), {Str(*FiveId), Str(TEXT("five, edited"))});
	EXPECT_EQ(Module().MessageQueue.Messages[0].Text, TEXT("five, edited"));
	Call(TEXT("removequeued"), {Str(*FiveId)});
	EXPECT_EQ(Module().MessageQueue.Messages.Num(), 1);
	Call(TEXT("steernow"), {Str(TEXT("six")), Str(TEXT("[]")), Str(TEXT(""))});
	EXPECT_TRUE(Module().GetQueueJson().StartsWith(TEXT("[{\"id\":"))) << TCHAR_TO_UTF8(*Module().GetQueueJson());
	EXPECT_TRUE(Module().GetQueueJson().Contains(TEXT("\"text\":\"six\""))) << "steered without a sign-in during the run";
	EXPECT_EQ(Count(TEXT("onInitialState")), InitialStatesBefore + 3) << "nothing was gated during the run";
}

TEST_F(FBridgeRunTest, StatusCallsAndCallsThatNeedThePanel)
{
	EXPECT_EQ(Call(TEXT("getserverstatus"))->AsBool(), Module().bServerRunning);
	Module().bServerRunning = false;
	EXPECT_FALSE(Call(TEXT("getserverstatus"))->AsBool());

	Panel->ActiveBlueprintPath = TEXT("/Game/BP_Focus");
	EXPECT_EQ(Call(TEXT("getactiveblueprintpath"))->AsString(), TEXT("/Game/BP_Focus"));
	EXPECT_FALSE(Call(TEXT("abort")).IsValid()) << "no run: nothing to stop";
	EXPECT_FALSE(Call(TEXT("answerquestion"), {Str(TEXT("q1")), Str(TEXT("{\"Which?\":\"A\"}"))}).IsValid()) << "no agent: nothing to answer";

	// The page's bridge outlives its panel only until the collector runs: calls then find no panel.
	UOrlixAIBridge* const Bridge = Panel->Bridge.Get();
	const TStrongObjectPtr<UOrlixAIBridge> KeepBridge(Bridge);
	SignIn(TEXT("dev@example.com"));
	Panels.Empty();
	Panel.Reset();
	EXPECT_EQ(Module().Panels.Num(), 0);
	EXPECT_EQ(Bridge->GetActiveBlueprintPath(), TEXT(""));
	Bridge->Abort();
	Bridge->SendMessage(TEXT("nobody listens"), true);
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_FALSE(Module().bAgentRunning);
}
