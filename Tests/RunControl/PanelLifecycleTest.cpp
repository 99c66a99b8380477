// The panel registry and broadcasts, and what shut-down and aborts do to a run that is still going.

#include "RunControlTestSupport.h"

#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "LogCapture.h"
#include "StringPrinters.h"

using namespace RunControlTest;
using namespace MockModelReplies;

namespace
{
	// The tests count this warning to tell an abort that ran into its time bound from one that did
	// not: none after a shut-down, exactly one after AbortAgent during the wait.
	const TCHAR* const AbortWarning = TEXT("Agent did not exit within 5s of abort — proceeding");

	class PanelLifecycleTest : public FRunControlTest
	{
	protected:
		/**
		 * Launches a run whose model asks for a tool that runs on the game thread, and leaves the game thread
		 * unpumped long enough for the worker to wait for that handler.
		 */
		void LaunchRunWaitingForTheGameThread()
		{
			// The tool call is what sends the worker to the game thread. The second reply would be
			// needed only if the run went on to another model request after the tool.
			Mock.Enqueue(AnthropicToolCall("c1", "compile_blueprint", R"({"blueprint":"/Game/Blueprints/BP_Nowhere"})"));
			Mock.Enqueue(AnthropicText("compiled"));
			Module().LaunchAgent(TEXT("compile it"), TEXT(""), TEXT(""), TEXT(""));
			// The loop sleeps and does not pump, because a pump would let the tool's handler run
			// and end the wait that the tests need.
			const double Deadline = FPlatformTime::Seconds() + 30.0;
			while (Mock.GetRequestCount() < 1 && FPlatformTime::Seconds() < Deadline)
			{
				FPlatformProcess::Sleep(0.01f);
			}
			// A counted request does not yet mean that the worker has read the reply and asked for
			// the tool, so this pause gives it time to get there.
			FPlatformProcess::Sleep(1.0f);
		}
	};
}

TEST_F(PanelLifecycleTest, PanelsRegisterOnceAndBroadcastsReachThemInOrderOnceLoaded)
{
	FOrlixAIModule& Loaded = Module();
	const TSharedRef<SOrlixAIPanel> First = AddPanel();
	TSharedPtr<SOrlixAIPanel> Second = AddPanel(false);
	ASSERT_EQ(Loaded.Panels.Num(), 2);
	EXPECT_EQ(Loaded.Panels[0], &First.Get());

	FLogCapture Log;
	Loaded.RegisterPanel(&First.Get());
	EXPECT_EQ(Loaded.Panels.Num(), 2) << "registering twice keeps one entry";
	// The null entry makes both broadcasts step over an empty slot. It is taken out again so that
	// the counts below hold.
	Loaded.Panels.Add(nullptr);
	Loaded.BroadcastJS(TEXT("window.a && window.a('x\\'y')"));
	Loaded.BroadcastJS(TEXT("window.b && window.b()"));
	Loaded.Panels.Remove(nullptr);
	EXPECT_EQ(Scripts(First), (std::vector<std::string>{"window.a && window.a('x\\'y')", "window.b && window.b()"}));
	EXPECT_TRUE(Scripts(Second.ToSharedRef()).empty());
	EXPECT_EQ(Second->PendingScripts.Num(), 2);
	Second->WebBrowser->NotifyLoadCompleted();
	EXPECT_TRUE(Scripts(Second.ToSharedRef()).empty()) << "the page work runs as a game-thread task";
	PumpGameThreadOnce();
	EXPECT_EQ(Scripts(Second.ToSharedRef()), Scripts(First));
	EXPECT_EQ(Second->PendingScripts.Num(), 0);

	// The fixture's list and the local pointer both hold the second panel, so both must let go
	// before its destructor can unregister it.
	Panels.RemoveAt(1);
	Second.Reset();
	EXPECT_EQ(Loaded.Panels.Num(), 1) << "a destroyed panel unregisters";
	// The module's address serves as a pointer that was never registered, so it may be compared
	// but not used as a panel.
	Loaded.UnregisterPanel(reinterpret_cast<SOrlixAIPanel*>(&Loaded));
	EXPECT_EQ(Loaded.Panels.Num(), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Panel unregistered (1 remaining)")), 2) << "also for a panel that was not registered";

	{
		// The inner scope destroys the panel between the load notice and the pump, so the queued
		// task runs after its panel is gone.
		const TSharedRef<SOrlixAIPanel> Closed = SNew(SOrlixAIPanel);
		Closed->WebBrowser->NotifyLoadCompleted();
	}
	PumpGameThreadOnce();
	EXPECT_EQ(Loaded.Panels.Num(), 1) << "the load task of a closed panel finds no panel";
}

TEST_F(PanelLifecycleTest, ShutDownAnswersAWaitingWorkerAtOnceAndNothingOfTheRunReachesThePanelsAfterwards)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	LaunchRunWaitingForTheGameThread();
	const size_t ScriptsBefore = Scripts(Panel).size();

	FLogCapture Log;
	FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, AbortWarning), 0) << "the waiting worker is answered, so the abort does not wait for its bound";
	// The condition is never true, so the pump runs for its whole limit and gives late tasks of
	// the run the chance to show up.
	PumpGameThreadUntil([] { return false; }, 200);
	EXPECT_EQ(Scripts(Panel).size(), ScriptsBefore) << "event and completion tasks of the run find the module gone";
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Orlix shutting down...")), 1);
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr) << "start-up again for the fixture";
	EXPECT_EQ(Module().Panels.Num(), 0) << "shut-down emptied the panels";
	EXPECT_TRUE(Module().AliveToken.IsValid());
}

TEST_F(PanelLifecycleTest, AnAbortWhileTheRunWaitsForTheGameThreadTakesItsFullBoundAndTheRunEndsLater)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	LaunchRunWaitingForTheGameThread();

	FLogCapture Log;
	const double Start = FPlatformTime::Seconds();
	// The worker waits for the thread that makes this call, so neither side can move until the
	// abort gives up.
	Module().AbortAgent();
	const double Waited = FPlatformTime::Seconds() - Start;
	// The bound is 5 s; the lower limit of 4.9 s leaves a little room for timing.
	EXPECT_GE(Waited, 4.9);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, AbortWarning), 1) << "the abort ended at its bound";
	EXPECT_TRUE(Module().bAgentRunning) << "the abort leaves the running state to the completion task";

	// The wait pumps the game thread again, which frees the worker and lets the completion task
	// clear the running state.
	ASSERT_TRUE(WaitUntilIdle());
	EXPECT_TRUE(Contains(CallsOf(Scripts(Panel), "onAgentEvent").back(), "\"status\":\"aborted\""));
	EXPECT_EQ(Mock.GetRequestCount(), 1u) << "the aborted run asks the model nothing more";
}
