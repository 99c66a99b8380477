// Panel runs: the launch, the events on every panel, the completion and its notice, the queue and steering,
// through the real curl against the mock model service, a pool worker and the pumped game thread.

#include "RunControlTestSupport.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Layout/Geometry.h"
#include "LogCapture.h"
#include "OrlixAISessionStorage.h"
#include "StringPrinters.h"

using namespace RunControlTest;
using namespace MockModelReplies;

namespace
{
	const std::string DoneCompleted = "window.onAgentEvent && window.onAgentEvent('done', ";

	// The tests tick panels by hand. The tick is what sends onAgentStopped, so a test that expects
	// this script must call it after the run has ended.
	void TickPanel(const TSharedRef<SOrlixAIPanel>& Panel)
	{
		Panel->Tick(FGeometry(), 0.0, 0.016f);
	}

	/** The session id of the first "session_start" event a panel saw. */
	std::string SessionIdOfFirstRun(const std::vector<std::string>& Scripts)
	{
		const std::string Marker = "\"session_id\":\"";
		for (const std::string& Script : CallsOf(Scripts, "onAgentEvent"))
		{
			const size_t At = Script.find(Marker);
			if (Contains(Script, "'session_start'") && At != std::string::npos)
			{
				// The cut takes the 36 characters after the marker, which is the whole id: one
				// test compares the result with the full session id that the launch had set.
				return Script.substr(At + Marker.size(), 36);
			}
		}
		// Without a session start the result is empty, so the callers' comparisons with a real id
		// fail.
		return std::string();
	}

	/** What the user was told at the end of a run: toasts, sounds and window attention added since the marks. */
	struct FNoticeMarks
	{
		// The marks are taken when the object is built, so it has to be created before the launch
		// whose notices are wanted. The methods then return what lies beyond the mark: with 2
		// toasts at the start and 3 later, only the one at index 2 is new.
		int32 Toasts = FSlateNotificationManager::Get().GetNotifications().Num();
		int32 Sounds = GEditor->GetPlayedEditorSounds().Num();

		TArray<TSharedRef<SNotificationItem>> NewToasts() const
		{
			const TArray<TSharedRef<SNotificationItem>>& All = FSlateNotificationManager::Get().GetNotifications();
			TArray<TSharedRef<SNotificationItem>> Result;
			for (int32 Index = Toasts; Index < All.Num(); ++Index)
			{
				Result.Add(All[Index]);
			}
			return Result;
		}
		TArray<FString> NewSounds() const
		{
			const TArray<FString>& All = GEditor->GetPlayedEditorSounds();
			TArray<FString> Result;
			for (int32 Index = Sounds; Index < All.Num(); ++Index)
			{
				Result.Add(All[Index]);
			}
			return Result;
		}
	};

	class PanelRunTest : public FRunControlTest
	{
	protected:
		// Only some of the tests create the Slate application, hence the check. It goes down
		// before the fixture does, so the next test starts without it.
		void TearDown() override
		{
			if (FSlateApplication::IsInitialized())
			{
				FSlateApplication::Shutdown();
			}
			FRunControlTest::TearDown();
		}
	};
}

TEST_F(PanelRunTest, ALaunchIsRefusedWhenTheModelsProviderHasNoKey)
{
	// A null RefusedProvider marks a case in which the launch must start; otherwise it is the name
	// that the error message must carry.
	struct FKeyCase
	{
		const TCHAR* Model;
		const TCHAR* AnthropicKey;
		const TCHAR* OpenAIKey;
		const TCHAR* CodexKey;
		const TCHAR* MinimaxKey;
		const char* RefusedProvider;
		const char* Why;
	};
	// Each refused case leaves only the needed key empty, and each started case sets only the
	// needed key. This way a launch that looked at the wrong key would give the opposite result.
	const FKeyCase Cases[] = {
		{TEXT("claude-sonnet-4-6"), TEXT(""), TEXT("sk-o"), TEXT("cx"), TEXT("mm"), "Anthropic", "an Anthropic model needs the Anthropic key"},
		{TEXT("gpt-5"), TEXT("sk-a"), TEXT(""), TEXT("cx"), TEXT("mm"), "OpenAI", "a gpt- model needs the OpenAI key"},
		{TEXT("gpt-5-codex"), TEXT("sk-a"), TEXT("sk-o"), TEXT(""), TEXT("mm"), "OpenAI", "a Codex model needs the proxy key, named OpenAI"},
		{TEXT("minimax-m2"), TEXT("sk-a"), TEXT("sk-o"), TEXT("cx"), TEXT(""), "MiniMax", "a MiniMax model needs the MiniMax key"},
		{TEXT("gpt-5-codex"), TEXT(""), TEXT(""), TEXT("cx"), TEXT(""), nullptr, "a Codex model starts on the proxy key alone"},
		{TEXT("claude-sonnet-4-6"), TEXT("sk-a"), TEXT(""), TEXT(""), TEXT(""), nullptr, "an Anthropic model starts on its key alone"},
	};
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	FOrlixAIModule& Run = Module();
	// The Codex case that starts must find the mock service behind the proxy address.
	Run.Config.CodexProxyUrl = FromU8(Mock.GetBaseUrl());
	for (const FKeyCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Run.Config.Model = Case.Model;
		Run.Config.AnthropicApiKey = Case.AnthropicKey;
		Run.Config.OpenAIApiKey = Case.OpenAIKey;
		Run.Config.CodexProxyKey = Case.CodexKey;
		Run.Config.MinimaxApiKey = Case.MinimaxKey;
		// An id left by an earlier case would break the check that a refused launch creates none.
		Run.CurrentSessionId.Reset();
		const size_t ScriptsBefore = Scripts(Panel).size();

		Run.LaunchAgent(TEXT("hello"), TEXT(""), TEXT(""), TEXT(""));

		const std::vector<std::string> All = Scripts(Panel);
		// A panel's scripts pile up over the cases, so only those after the count taken before
		// this launch belong to the case.
		const std::vector<std::string> New(All.begin() + static_cast<std::ptrdiff_t>(ScriptsBefore), All.end());
		if (Case.RefusedProvider)
		{
			EXPECT_FALSE(Run.bAgentRunning);
			EXPECT_TRUE(Run.CurrentSessionId.IsEmpty()) << "no session id is created";
			// The model is written as configured while the provider is the name for the user: the
			// third case expects the model gpt-5-codex together with "No OpenAI API key
			// configured".
			const std::string Expected = std::string("window.onAgentEvent && window.onAgentEvent('error', {\"type\":\"error\",\"http_status\":0,\"model\":\"")
				+ U8(Case.Model) + "\",\"error_code\":\"no_api_key\",\"code\":\"no_api_key\",\"message\":\"No " + Case.RefusedProvider
				+ " API key configured. Open Settings to add one.\",\"suggestions\":[]})";
			EXPECT_EQ(New, std::vector<std::string>{Expected}) << "exactly the error script";
			continue;
		}
		EXPECT_TRUE(Run.bAgentRunning);
		// Only the start matters here. The run is ended and waited for, because a launch during a
		// run is ignored and would spoil the next case.
		Run.AbortAgent();
		EXPECT_TRUE(WaitUntilIdle());
	}
}

TEST_F(PanelRunTest, EveryPanelSeesTheMessageTheEventsAndTheSessionInOrder)
{
	FSlateApplication::Create();
	const TSharedRef<SOrlixAIPanel> Loaded = AddPanel();
	const TSharedRef<SOrlixAIPanel> Loading = AddPanel(false);
	Mock.Enqueue(AnthropicText("Done."));
	// The marks are taken before the launch, so the single toast and sound checked at the end
	// belong to this run.
	const FNoticeMarks Marks;
	FOrlixAIModule& Run = Module();

	// The text mixes a single quote, a backslash, a newline, double quotes, a tab and a carriage
	// return, all of which must arrive escaped in the script's string literal.
	Run.LaunchAgent(TEXT("it's a \\ path\non \"two\"\tlines\r"), TEXT(""), TEXT(""), TEXT(""));
	ASSERT_TRUE(Run.bAgentRunning);
	const FString SessionAtLaunch = Run.CurrentSessionId;
	EXPECT_TRUE(FOrlixAISessionStorage::IsValidSessionId(SessionAtLaunch)) << "a new session before the run starts";
	// The first run is still going, so this launch must do nothing: the checks below find one user
	// message and one model request.
	Run.LaunchAgent(TEXT("second"), TEXT(""), TEXT(""), TEXT(""));
	ASSERT_TRUE(WaitUntilIdle());

	const std::vector<std::string> Seen = Scripts(Loaded);
	ASSERT_GE(Seen.size(), 5u);
	EXPECT_EQ(Seen[0], "window.onUserMessageBroadcast && window.onUserMessageBroadcast('it\\'s a \\\\ path\\non \\\"two\\\"\\tlines\\r')");
	EXPECT_EQ(Seen[1], "window.onAgentStarted && window.onAgentStarted()");
	EXPECT_EQ(CallsOf(Seen, "onUserMessageBroadcast").size(), 1u) << "the second launch sent nothing";
	const std::string SessionId = SessionIdOfFirstRun(Seen);
	EXPECT_EQ(SessionId, U8(SessionAtLaunch)) << "the launch's session reaches the run";
	std::vector<std::string> EventTypes;
	for (const std::string& Script : CallsOf(Seen, "onAgentEvent"))
	{
		// The event type stands between the opening (' and the next ',. For onAgentEvent('done',
		// ...) the second mark lies 6 characters after the first, and 6 - 2 gives the 4 characters
		// of done.
		EventTypes.push_back(Script.substr(Script.find("('") + 2, Script.find("',") - Script.find("('") - 2));
	}
	EXPECT_EQ(EventTypes, (std::vector<std::string>{"session_start", "text_start", "text_delta", "text_end", "token_stats", "done"}));
	EXPECT_EQ(Seen.back(), "window.onSessionIdAssigned && window.onSessionIdAssigned('" + SessionId + "')") << "the session id comes after every event";
	EXPECT_EQ(U8(Run.CurrentSessionId), SessionId);
	EXPECT_FALSE(Run.CurrentAgent.IsValid());
	EXPECT_EQ(Mock.GetRequestCount(), 1u);

	// The stopped notice is not part of the completion task, so Seen, copied before this tick,
	// ends with the session id.
	TickPanel(Loaded);
	EXPECT_EQ(Scripts(Loaded).back(), "window.onAgentStopped && window.onAgentStopped(false)");
	TickPanel(Loaded);
	EXPECT_EQ(Scripts(Loaded).size(), Seen.size() + 1) << "the stopped notice goes once";

	// The tick during loading must not use up the notice, since the panel still has to send it on
	// the first tick after its page has loaded.
	TickPanel(Loading);
	EXPECT_TRUE(Scripts(Loading).empty()) << "a loading page gets nothing, not even the stopped notice";
	Loading->WebBrowser->NotifyLoadCompleted();
	PumpGameThreadOnce();
	// The panel that loaded late gets exactly what the loaded one had received before its first
	// tick, the user message included.
	EXPECT_EQ(Scripts(Loading), Seen) << "queued scripts run in order once the page has loaded";
	TickPanel(Loading);
	EXPECT_EQ(Scripts(Loading).back(), "window.onAgentStopped && window.onAgentStopped(false)");

	const TArray<TSharedRef<SNotificationItem>> Toasts = Marks.NewToasts();
	ASSERT_EQ(Toasts.Num(), 1);
	EXPECT_EQ(Toasts[0]->GetInfo().Text.ToString(), TEXT("Orlix — generation complete"));
	EXPECT_EQ(Toasts[0]->GetCompletionState(), SNotificationItem::CS_Success);
	EXPECT_FLOAT_EQ(Toasts[0]->GetInfo().ExpireDuration, 4.0f);
	EXPECT_EQ(Marks.NewSounds(), TArray<FString>{TEXT("/Engine/EditorSounds/Notifications/CompileSuccess_Cue.CompileSuccess_Cue")});
}

TEST_F(PanelRunTest, TheEndOfARunIsAnnouncedByItsStatus)
{
	// A null Toast means that the end of the run must not be announced at all; the fail state and
	// the sound of such a case are not read.
	struct FStatusCase
	{
		const char* Status;
		std::vector<FMockModelReply> Replies;
		int32 MaxSteps;
		bool bAbort;
		const TCHAR* Toast;
		bool bFailState;
		const TCHAR* Sound;
	};
	const TCHAR* const Failed = TEXT("/Engine/EditorSounds/Notifications/CompileFailed_Cue.CompileFailed_Cue");
	const TCHAR* const Succeeded = TEXT("/Engine/EditorSounds/Notifications/CompileSuccess_Cue.CompileSuccess_Cue");
	FMockModelReply Held = AnthropicText("never seen");
	// A held reply keeps the request open, so the abort meets a run that is waiting for the model.
	Held.bHold = true;
	// The statuses are reached through the replies and the step limit. With MaxSteps 1 the single
	// tool call uses up the only step, so the run stops at the limit, while the plan case needs
	// two replies, one to enter plan mode and one to leave it.
	const FStatusCase Cases[] = {
		{"completed", {AnthropicText("ok")}, 128, false, TEXT("Orlix — generation complete"), false, Succeeded},
		{"plan_ready",
			{AnthropicToolCall("p1", "enter_plan_mode", "{}"), AnthropicToolCall("p2", "exit_plan_mode", R"({"title":"Door","body":"Open the door."})")}, 128, false,
			TEXT("Orlix — generation complete"), false, Succeeded},
		{"max_steps", {AnthropicToolCall("t1", "update_todos", R"({"todos":[{"content":"a","status":"in_progress"}]})")}, 1, false,
			TEXT("Orlix — stopped at step limit"), true, Failed},
		{"failed", {AnthropicError(400, "invalid_request_error", "bad request")}, 128, false, TEXT("Orlix — run failed"), true, Failed},
		{"aborted", {Held}, 128, true, nullptr, false, nullptr},
	};
	FSlateApplication::Create();
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	// The panel sits in a real window because the attention request goes to the window that
	// contains it.
	const TSharedRef<SWindow> Window = SNew(SWindow)[Panel];
	FSlateApplication::Get().AddWindow(Window, false);
	FOrlixAIModule& Run = Module();
	for (const FStatusCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Status);
		for (const FMockModelReply& Reply : Case.Replies)
		{
			Mock.Enqueue(Reply);
		}
		Run.Config.MaxSteps = Case.MaxSteps;
		// Fresh marks for each case keep the toasts and sounds of earlier cases out of the counts.
		const FNoticeMarks Marks;
		const int32 Attention = Window->GetAttentionRequests().Num();
		const size_t ScriptsBefore = Scripts(Panel).size();

		Run.LaunchAgent(TEXT("go"), TEXT(""), TEXT(""), TEXT(""));
		if (Case.bAbort)
		{
			// The abort waits until the request has arrived, so this case covers a run in the
			// middle of a model call and not one stopped before it began.
			ASSERT_TRUE(Mock.WaitUntilHeld(30000));
			Run.AbortAgent();
		}
		ASSERT_TRUE(WaitUntilIdle());
		TickPanel(Panel);

		const std::vector<std::string> All = Scripts(Panel);
		const std::vector<std::string> New(All.begin() + static_cast<std::ptrdiff_t>(ScriptsBefore), All.end());
		ASSERT_GE(New.size(), 2u);
		// The session id comes from the completion and the stopped notice from the tick after it,
		// so they are the last two scripts whatever the status.
		EXPECT_TRUE(Contains(New[New.size() - 2], "window.onSessionIdAssigned && window.onSessionIdAssigned('" + U8(Run.CurrentSessionId) + "')"));
		EXPECT_EQ(New.back(), "window.onAgentStopped && window.onAgentStopped(false)");
		const TArray<TSharedRef<SNotificationItem>> Toasts = Marks.NewToasts();
		if (!Case.Toast)
		{
			EXPECT_EQ(Toasts.Num(), 0);
			EXPECT_EQ(Marks.NewSounds().Num(), 0);
			EXPECT_EQ(Window->GetAttentionRequests().Num(), Attention);
			continue;
		}
		ASSERT_EQ(Toasts.Num(), 1);
		EXPECT_EQ(Toasts[0]->GetInfo().Text.ToString(), Case.Toast);
		EXPECT_EQ(Toasts[0]->GetCompletionState(), Case.bFailState ? SNotificationItem::CS_Fail : SNotificationItem::CS_Success);
		EXPECT_EQ(Marks.NewSounds(), TArray<FString>{Case.Sound});
		EXPECT_EQ(Window->GetAttentionRequests().Num(), Attention + 1) << "no window is active: the panel's window is asked";
	}
	Run.Config.MaxSteps = 128;
}

TEST_F(PanelRunTest, AQueuedMessageRunsNextInTheSameSessionWithoutANoticeInBetween)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	FMockModelReply First = AnthropicText("first done");
	// Holding the first reply keeps the run going while the second message comes in, so that
	// message is queued and not launched.
	First.bHold = true;
	Mock.Enqueue(First);
	Mock.Enqueue(AnthropicText("second done"));
	const FNoticeMarks Marks;
	FOrlixAIModule& Run = Module();

	Run.LaunchAgent(TEXT("first"), TEXT(""), TEXT(""), TEXT(""));
	ASSERT_TRUE(Mock.WaitUntilHeld(30000));
	Run.EnqueueUserMessage(TEXT("second"), TEXT(""), TEXT(""));
	const FString QueuedId = Run.MessageQueue.Messages[0].Id;
	EXPECT_EQ(Scripts(Panel).back(), "window.onQueueState && window.onQueueState([{\"id\":\"" + U8(QueuedId) + "\",\"text\":\"second\"}])");
	Mock.ReleaseHeld();
	// Both conditions are needed: the count reaches 2 while the second run is still going, and an
	// idle module alone does not show that the queued message has run.
	ASSERT_TRUE(PumpGameThreadUntil([&] { return Mock.GetRequestCount() == 2 && !Run.bAgentRunning; }, 60000));

	const std::vector<std::string> Seen = Scripts(Panel);
	const std::string SessionId = SessionIdOfFirstRun(Seen);
	// This finds the first assignment, which ends the first run. The relaunch must follow
	// directly: the emptied queue, then the user message, then the start.
	const auto Assigned = std::find(Seen.begin(), Seen.end(), "window.onSessionIdAssigned && window.onSessionIdAssigned('" + SessionId + "')");
	ASSERT_NE(Assigned, Seen.end());
	// Four entries from the assignment on make the three reads below valid.
	ASSERT_GE(Seen.end() - Assigned, 4);
	EXPECT_EQ(*(Assigned + 1), "window.onQueueState && window.onQueueState([])");
	EXPECT_EQ(*(Assigned + 2), "window.onUserMessageBroadcast && window.onUserMessageBroadcast('second')");
	EXPECT_EQ(*(Assigned + 3), "window.onAgentStarted && window.onAgentStarted()");
	int32 SessionStarts = 0;
	for (const std::string& Script : CallsOf(Seen, "onAgentEvent"))
	{
		if (Contains(Script, "'session_start'"))
		{
			++SessionStarts;
			EXPECT_TRUE(Contains(Script, "\"session_id\":\"" + SessionId + "\"")) << "the queued message goes on in the finished run's session";
		}
	}
	EXPECT_EQ(SessionStarts, 2);
	EXPECT_EQ(Marks.NewToasts().Num(), 1) << "only the last run of the chain is announced";
	EXPECT_TRUE(Run.MessageQueue.IsEmpty());
}

TEST_F(PanelRunTest, SteeringAbortsTheRunAndTheSteerMessageRunsNext)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	FMockModelReply Held = AnthropicText("too late");
	Held.bHold = true;
	// The replies are used in the order of the requests: the held one for "walk on", "turned" for
	// the steer message and "waited" for the message that was already in the queue.
	Mock.Enqueue(Held);
	Mock.Enqueue(AnthropicText("turned"));
	Mock.Enqueue(AnthropicText("waited"));
	FOrlixAIModule& Run = Module();

	Run.LaunchAgent(TEXT("walk on"), TEXT(""), TEXT(""), TEXT(""));
	ASSERT_TRUE(Mock.WaitUntilHeld(30000));
	Run.EnqueueUserMessage(TEXT("waiting"), TEXT(""), TEXT(""));
	// Steering puts its message ahead of "waiting" and aborts the current run; the end of that run
	// then starts the front of the queue.
	Run.SteerNow(TEXT("turn left"), TEXT(""), TEXT(""));
	// The text matches only if another entry follows the steer message, so it proves the order as
	// well as the presence.
	EXPECT_TRUE(Contains(Scripts(Panel).back(), "\"text\":\"turn left\"},{\"id\":")) << "the steer message leads the queue state";

	ASSERT_TRUE(PumpGameThreadUntil([&] { return Mock.GetRequestCount() == 3 && !Run.bAgentRunning; }, 60000));
	const std::vector<FMockModelRequest> Requests = Mock.GetRequests();
	// Request 0 belongs to the aborted run, so the steer message is request 1 and the waiting one
	// request 2.
	EXPECT_TRUE(Contains(Requests[1].Body, "turn left"));
	EXPECT_TRUE(Contains(Requests[1].Body, "walk on")) << "the steer message goes on in the same conversation";
	EXPECT_TRUE(Contains(Requests[2].Body, "waiting")) << "the waiting message runs after the steer message";
	// The list holds the events of all three runs. Only the first run was stopped, so exactly one
	// of them may carry the aborted status.
	const std::vector<std::string> Dones = CallsOf(Scripts(Panel), "onAgentEvent");
	int32 Aborted = 0;
	for (const std::string& Script : Dones)
	{
		Aborted += Contains(Script, "\"status\":\"aborted\"") ? 1 : 0;
	}
	EXPECT_EQ(Aborted, 1);
	EXPECT_TRUE(Run.MessageQueue.IsEmpty());
}

TEST_F(PanelRunTest, AStopRightAfterTheLaunchIsNotLost)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	Mock.Enqueue(AnthropicText("should not run"));
	FOrlixAIModule& Run = Module();
	Run.LaunchAgent(TEXT("go"), TEXT(""), TEXT(""), TEXT(""));
	// No pump and no wait lie between launch and abort, so the pool worker may not have begun yet.
	// The abort must still hold, and the unused reply would show as a request if it did not.
	Run.AbortAgent();
	ASSERT_TRUE(WaitUntilIdle());
	EXPECT_EQ(Mock.GetRequestCount(), 0u);
	EXPECT_TRUE(Contains(CallsOf(Scripts(Panel), "onAgentEvent").back(), "\"status\":\"aborted\""));
}

TEST_F(PanelRunTest, QueueOperationsBroadcastOnlyWhatChanged)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	FOrlixAIModule& Run = Module();
	// The flag is set by hand so that messages are queued without a real run. No completion task
	// will clear it, so the test has to do so before it launches anything.
	Run.bAgentRunning = true;
	Run.EnqueueUserMessage(TEXT("A"), TEXT(""), TEXT(""));
	Run.EnqueueUserMessage(TEXT("B"), TEXT(""), TEXT(""));
	const FString IdA = Run.MessageQueue.Messages[0].Id;
	const FString IdB = Run.MessageQueue.Messages[1].Id;
	const size_t Before = Scripts(Panel).size();

	Run.RemoveQueued(TEXT("unknown"));
	Run.MoveQueued(TEXT("unknown"), 0);
	Run.EditQueued(TEXT("unknown"), TEXT("x"));
	Run.SteerQueued(TEXT("unknown"));
	EXPECT_EQ(Scripts(Panel).size(), Before) << "unknown ids send no queue state";

	// The lowest int32 checks that an extreme value stops at the front of the queue: [A, B]
	// becomes [B, A].
	Run.MoveQueued(IdB, MIN_int32);
	Run.EditQueued(IdA, TEXT("A'"));
	// Moving and editing keep the ids, so a panel can still address the same entries afterwards.
	EXPECT_EQ(Scripts(Panel).back(), "window.onQueueState && window.onQueueState([{\"id\":\"" + U8(IdB) + "\",\"text\":\"B\"},{\"id\":\"" + U8(IdA) + "\",\"text\":\"A'\"}])");
	// The getter must give the same array that the broadcast passes to the page.
	EXPECT_EQ(U8(Run.GetQueueJson()), "[{\"id\":\"" + U8(IdB) + "\",\"text\":\"B\"},{\"id\":\"" + U8(IdA) + "\",\"text\":\"A'\"}]");
	Run.RemoveQueued(IdB);
	EXPECT_EQ(Scripts(Panel).back(), "window.onQueueState && window.onQueueState([{\"id\":\"" + U8(IdA) + "\",\"text\":\"A'\"}])");

	// Idle: a steered waiting message leaves the queue (shown first), then launches.
	Run.bAgentRunning = false;
	Mock.Enqueue(AnthropicText("ok"));
	const size_t BeforeSteer = Scripts(Panel).size();
	Run.SteerQueued(IdA);
	// The scripts are read without a pump in between, so both must have been sent before
	// SteerQueued returned.
	const std::vector<std::string> Seen = Scripts(Panel);
	ASSERT_GE(Seen.size(), BeforeSteer + 2);
	EXPECT_EQ(Seen[BeforeSteer], "window.onQueueState && window.onQueueState([])");
	// Here the apostrophe is escaped, because the text goes into a single-quoted literal; in the
	// queue's JSON above it stands as it is.
	EXPECT_EQ(Seen[BeforeSteer + 1], "window.onUserMessageBroadcast && window.onUserMessageBroadcast('A\\'')");
	ASSERT_TRUE(WaitUntilIdle());

	// Idle: a new message launches at once and leaves the queue untouched.
	Mock.Enqueue(AnthropicText("ok"));
	const size_t BeforeEnqueue = Scripts(Panel).size();
	Run.EnqueueUserMessage(TEXT("now"), TEXT(""), TEXT(""));
	const std::vector<std::string> AfterEnqueue = Scripts(Panel);
	EXPECT_EQ(AfterEnqueue[BeforeEnqueue], "window.onUserMessageBroadcast && window.onUserMessageBroadcast('now')");
	// Only the scripts from this call on are searched, since earlier ones do contain queue states.
	EXPECT_TRUE(CallsOf(std::vector<std::string>(AfterEnqueue.begin() + static_cast<std::ptrdiff_t>(BeforeEnqueue), AfterEnqueue.end()), "onQueueState").empty());
	ASSERT_TRUE(WaitUntilIdle());
}

TEST_F(PanelRunTest, AQueuedMessageWhoseRelaunchIsRefusedGoesBackToTheFront)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	FMockModelReply Held = AnthropicText("first");
	Held.bHold = true;
	Mock.Enqueue(Held);
	FOrlixAIModule& Run = Module();
	Run.LaunchAgent(TEXT("first"), TEXT(""), TEXT(""), TEXT(""));
	ASSERT_TRUE(Mock.WaitUntilHeld(30000));
	// The references are "[]" and not empty, so the check below can tell whether the message came
	// back whole or with its text alone.
	Run.EnqueueUserMessage(TEXT("kept"), TEXT("[]"), TEXT(""));
	Run.EnqueueUserMessage(TEXT("behind"), TEXT(""), TEXT(""));
	// The first run has already passed the key check at its launch, so removing the key now
	// refuses only the relaunch that follows it.
	Run.Config.AnthropicApiKey.Reset();
	Mock.ReleaseHeld();
	// The refused relaunch leaves no run going, so the wait ends although two messages are still
	// queued.
	ASSERT_TRUE(WaitUntilIdle());
	TickPanel(Panel);

	ASSERT_EQ(Run.MessageQueue.Messages.Num(), 2);
	EXPECT_EQ(Run.MessageQueue.Messages[0].Text, TEXT("kept"));
	EXPECT_EQ(Run.MessageQueue.Messages[0].RefsJson, TEXT("[]"));
	EXPECT_EQ(Run.MessageQueue.Messages[1].Text, TEXT("behind"));
	const std::vector<std::string> Seen = Scripts(Panel);
	EXPECT_TRUE(Contains(CallsOf(Seen, "onAgentEvent").back(), "No Anthropic API key configured")) << "the panel is told why";
	// The text matches only if another entry follows "kept", which shows that it went back in
	// front of "behind".
	EXPECT_TRUE(Contains(CallsOf(Seen, "onQueueState").back(), "\"text\":\"kept\"},{")) << "and shows the message back in the queue";
	EXPECT_EQ(Seen.back(), "window.onAgentStopped && window.onAgentStopped(false)");
}

TEST_F(PanelRunTest, SessionIdsAndAnswersFromOutsideAreChecked)
{
	FOrlixAIModule& Run = Module();
	const FString Valid = FOrlixAISessionStorage::CreateSessionId();
	struct FIdCase
	{
		FString Given;
		FString Stored;
		const char* Why;
	};
	// The order matters: the first case stores a valid id, so the second shows that a refused id
	// clears the stored one and does not leave it in place. The last case matters because the id
	// is later placed inside a quoted script argument.
	const FIdCase Cases[] = {
		{Valid, Valid, "a session id"},
		{Valid.ToUpper(), TEXT(""), "session ids are lower-case"},
		{TEXT(""), TEXT(""), "empty"},
		{TEXT("../../etc/passwd"), TEXT(""), "a path"},
		{TEXT("x');alert(1);('"), TEXT(""), "a script"},
	};
	for (const FIdCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Run.SetCurrentSessionId(Case.Given);
		EXPECT_EQ(Run.CurrentSessionId, Case.Stored);
	}
	EXPECT_FALSE(Run.SubmitAgentAnswer(TEXT("q1"), TEXT("{}"))) << "no run is going";
	// With no run going this must simply return; the test passes by getting past it.
	Run.AbortAgent();
}
