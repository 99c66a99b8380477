/*
 * Exercises the module's in-process call path, which runs a tool handler without HTTP and returns
 * its reply as text. A test module supplies small handlers that answer, fail, stay silent or open
 * a tab, and the tests pass them to ExecuteHandlerDirect from the game thread or from workers. A
 * call from a worker is carried out on the game thread, so the test has to pump that thread before
 * it can join the workers. The fixture starts the module before each test and shuts it down
 * afterwards.
 */
#include "Framework/Docking/TabManager.h"
#include "GameThreadPump.h"
#include "HttpServerModule.h"
#include "HttpServerResponse.h"
#include "IHttpRouter.h"
#include "LoopbackHttp.h"
#include "OrlixAIModule.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "Utf8Bytes.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
	/** The editor module with a few handlers of its own kind for the call path to run. */
	class FTestModule : public FOrlixAIModule
	{
	public:
		/** data: the argument text the handler received and whether it ran on the game thread. */
		bool HandleEcho(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
		{
			// Counted on entry, so the shutdown test can prove that the handler never ran,
			// whatever the caller got back.
			++Runs;
			TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
			// The body is returned twice, once as raw text and once parsed, so a test sees both
			// the exact bytes the handler was given and what they mean.
			Data->SetStringField(TEXT("args"), Utf8BytesToString(Request.Body));
			Data->SetBoolField(TEXT("game_thread"), IsInGameThread());
			Data->SetObjectField(TEXT("parsed"), ParseRequestBody(Request));
			SendSuccess(OnComplete, Data);
			return true;
		}

		bool HandleNotFound(const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
		{
			SendError(OnComplete, TEXT("BLUEPRINT_NOT_FOUND"), TEXT("No Blueprint named BP_X"));
			return true;
		}

		bool HandleBatchWithOneFailure(const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
		{
			// The outer envelope reports success while an item inside data.results carries
			// success: false, which is the nested case that has to mark the whole reply.
			TSharedRef<FJsonObject> Failed = MakeShared<FJsonObject>();
			Failed->SetBoolField(TEXT("success"), false);
			TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
			Data->SetArrayField(TEXT("results"), {MakeShared<FJsonValueObject>(Failed)});
			SendSuccess(OnComplete, Data);
			return true;
		}

		bool HandleQuotedFailureText(const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
		{
			TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
			// The JSON writer escapes the inner quotes, so the reply holds these words only inside
			// a string value and not as a real field.
			Data->SetStringField(TEXT("note"), TEXT("\"success\": false"));
			SendSuccess(OnComplete, Data);
			return true;
		}

		bool HandleCapitalFailure(const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
		{
			// Bypasses SendSuccess and SendError, which would write the field in lower case, to
			// get capitals into the reply.
			OnComplete(FHttpServerResponse::Create(TEXT("{\"SUCCESS\": FALSE}"), TEXT("application/json")));
			return true;
		}

		/** Opens another editor's tab, which comes to the front. */
		bool HandleOpenOtherEditor(const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
		{
			// Works only after a test has registered a spawner under this tab name, since the tab
			// manager has to know how to create it.
			FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("InProcessTestOther")));
			SendSuccess(OnComplete, nullptr);
			return true;
		}

		/** data.text: words in three scripts, two, three and four UTF-8 bytes a character. */
		bool HandleNonAsciiText(const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
		{
			TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
			Data->SetStringField(TEXT("text"), NonAsciiText);
			SendSuccess(OnComplete, Data);
			return true;
		}

		static constexpr const TCHAR* NonAsciiText = TEXT("BP_Caf\u00e9 \u2192 \U0001F600 done");

		// Returns true, which claims the request as handled, yet never calls the callback; the
		// caller is left to cope with no answer at all.
		bool HandleSilent(const FHttpServerRequest&, const FHttpResultCallback&) { return true; }

		bool HandleWithoutResponse(const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
		{
			OnComplete(nullptr);
			return true;
		}

		std::atomic<int32> Runs{0};
	};

	// Turns a pointer to a member of FTestModule into one of its base class, the type the call
	// path takes. The cast is valid because the handler is invoked on Module, which really is an
	// FTestModule; on a plain FOrlixAIModule the call would be undefined.
	template <typename HandlerType>
	FOrlixAIModule::FToolHandler Handler(HandlerType Member)
	{
		return static_cast<FOrlixAIModule::FToolHandler>(Member);
	}

	TSharedRef<SDockTab> SpawnTab(const FSpawnTabArgs&)
	{
		return SNew(SDockTab).TabRole(ETabRole::NomadTab);
	}

	TSharedPtr<FJsonObject> Args(const TCHAR* Key, int32 Value)
	{
		TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetNumberField(Key, Value);
		return Object;
	}

	class InProcessCallTest : public ::testing::Test
	{
	protected:
		void SetUp() override { Module.StartupModule(); }
		void TearDown() override { Module.ShutdownModule(); }

		FScopedHomeDirectory Home;
		// Telemetry's mirror goes to the project's Saved/Logs.
		FScopedTestProject Project;
		// Members are built from top to bottom and destroyed in reverse. Port has to come before
		// PortVariable, which reads it, and both variables come before Module so that they are set
		// when SetUp starts it and stay set until it is gone.
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(Port))};
		// The server keeps the first token it reads for the process: the one the program's other suites send.
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("graph-tools-token")};
		FTestModule Module;
	};
}

TEST_F(InProcessCallTest, OnTheGameThreadTheHandlerRunsAtOnceWithPrettyArguments)
{
	TSharedPtr<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("blueprint"), TEXT("/Game/BP_\u00e9"));
	Arguments->SetNumberField(TEXT("limit"), 5);
	// The expected text shows the arguments twice: under "args" as one string, where each newline,
	// tab and quote is escaped again, and under "parsed" as real nested JSON. The tabs and line
	// breaks prove that the pretty writer produced both the body and the reply.
	const FString Reply = Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleEcho), Arguments);
	EXPECT_EQ(Reply,
		FString(TEXT("{\n\t\"success\": true,\n\t\"data\":\n\t{\n\t\t\"args\": \"{\\n\\t\\\"blueprint\\\": \\\"/Game/BP_\u00e9\\\",\\n\\t\\\"limit\\\": 5\\n}\",\n")
				TEXT("\t\t\"game_thread\": true,\n\t\t\"parsed\":\n\t\t{\n\t\t\t\"blueprint\": \"/Game/BP_\u00e9\",\n\t\t\t\"limit\": 5\n\t\t}\n\t}\n}")));

	// A handler of the base class needs no cast. Only the start of the reply is compared, leaving
	// the status data itself open.
	const FString Status = Module.ExecuteHandlerDirect(&FOrlixAIModule::HandleStatus, MakeShared<FJsonObject>());
	EXPECT_TRUE(Status.StartsWith(TEXT("{\n\t\"success\": true,"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Status);
}

TEST_F(InProcessCallTest, NonAsciiReplyTextArrivesWholeInProcessAndOverHttp)
{
	const FString Reply = Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleNonAsciiText), nullptr);
	TSharedPtr<FJsonObject> Envelope;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply), Envelope)) << TCHAR_TO_UTF8(*Reply);
	const FString Text = Envelope->GetObjectField(TEXT("data"))->GetStringField(TEXT("text"));
	EXPECT_TRUE(Text.Equals(FTestModule::NonAsciiText, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
	// The count is 6 for "BP_Caf", 1 for the accented letter, 1 for a blank, 1 for the arrow, 1
	// for a blank, 2 for the emoji and 5 for " done", which makes 17.
	EXPECT_EQ(Text.Len(), 17) << "one UTF-16 unit for each of the first two, a surrogate pair for the emoji";

	const TSharedPtr<IHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port);
	ASSERT_TRUE(Router.IsValid());
	// The route exists only for this test. Its lambda captures the fixture, so it is unbound right
	// after the request and cannot be called once the fixture is gone.
	const FHttpRouteHandle Route = Router->BindRoute(FHttpPath(TEXT("/test/non_ascii")), EHttpServerRequestVerbs::VERB_GET,
		FHttpRequestHandler::CreateLambda([this](const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) { return Module.HandleNonAsciiText(Request, OnComplete); }));
	const FLoopbackReply Http = FLoopbackHttpClient(Port).Get("/test/non_ascii");
	Router->UnbindRoute(Route);
	EXPECT_EQ(Http.Status, 200);
	EXPECT_EQ(Http.Body, std::string(TCHAR_TO_UTF8(*Reply))) << "the bytes of the same reply text";
	// Checks the raw UTF-8 on the wire: two bytes for the accented letter, three for the arrow and
	// four for the emoji.
	EXPECT_NE(Http.Body.find("BP_Caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80 done"), std::string::npos);
}

TEST_F(InProcessCallTest, FailedRepliesComeBackBetweenToolUseErrorTags)
{
	// bMarked and bEmpty are separate outcomes: a handler that gives no usable answer yields an
	// empty text without tags, not a marked error.
	struct FCase
	{
		const char* Why;
		FOrlixAIModule::FToolHandler Handler;
		bool bMarked;
		bool bEmpty;
	};
	const FCase Cases[] = {
		{"an error envelope", Handler(&FTestModule::HandleNotFound), true, false},
		{"a false success at any depth marks the whole reply", Handler(&FTestModule::HandleBatchWithOneFailure), true, false},
		{"letter case is ignored", Handler(&FTestModule::HandleCapitalFailure), true, false},
		{"a quoted text holding the words is no failure", Handler(&FTestModule::HandleQuotedFailureText), false, false},
		{"a handler that never answers", Handler(&FTestModule::HandleSilent), false, true},
		{"an answer without a response", Handler(&FTestModule::HandleWithoutResponse), false, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Reply = Module.ExecuteHandlerDirect(Case.Handler, MakeShared<FJsonObject>());
		EXPECT_EQ(Reply.IsEmpty(), Case.bEmpty);
		// Both tags are required, so a reply that was cut off or only opened counts as unmarked.
		const bool bMarked = Reply.StartsWith(TEXT("<tool_use_error>"), ESearchCase::CaseSensitive) && Reply.EndsWith(TEXT("</tool_use_error>"), ESearchCase::CaseSensitive);
		EXPECT_EQ(bMarked, Case.bMarked) << TCHAR_TO_UTF8(*Reply);
	}
	const FString NotFound = Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleNotFound), MakeShared<FJsonObject>());
	EXPECT_TRUE(NotFound.Contains(TEXT("\"error_code\": \"BLUEPRINT_NOT_FOUND\""), ESearchCase::CaseSensitive));
	// This advice is not in the handler's own message, so it has to be added for the error code on
	// the way out.
	EXPECT_TRUE(NotFound.Contains(TEXT("Use search_assets with class_filter")));
}

TEST_F(InProcessCallTest, WorkerThreadsGetTheirOwnRepliesFromTheGameThread)
{
	constexpr int32 Workers = 8;
	// Sized before the threads start, so each worker writes to its own element and the vector
	// never moves while they run.
	std::vector<FString> Replies(Workers);
	std::atomic<int32> Finished{0};
	std::vector<std::thread> Threads;
	for (int32 Index = 0; Index < Workers; ++Index)
	{
		Threads.emplace_back([this, Index, &Replies, &Finished] {
			Replies[Index] = Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleEcho), Args(TEXT("n"), Index));
			// Raised only after the reply is stored, so when the count reaches 8 all eight replies
			// are in place.
			++Finished;
		});
	}
	// The workers wait for the game thread, which is this one. Joining them before pumping would
	// leave both sides waiting for each other.
	EXPECT_TRUE(PumpGameThreadUntil([&Finished] { return Finished == Workers; }));
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	for (int32 Index = 0; Index < Workers; ++Index)
	{
		SCOPED_TRACE(Index);
		// Each worker sent its own index as "n", so a reply handed to the wrong worker would
		// differ from the direct call with that index.
		EXPECT_EQ(Replies[Index], Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleEcho), Args(TEXT("n"), Index))) << "the same text a direct call gives";
		EXPECT_TRUE(Replies[Index].Contains(TEXT("\"game_thread\": true"), ESearchCase::CaseSensitive));
	}
}

TEST_F(InProcessCallTest, ShutDownWakesWaitingWorkersAndRunsNoHandlerAfterwards)
{
	std::atomic<bool> bCalling{false};
	FString Reply;
	std::thread Worker([this, &bCalling, &Reply] {
		bCalling = true;
		Reply = Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleEcho), MakeShared<FJsonObject>());
	});
	// Waits until the worker has really begun, since shutting down before the thread runs would
	// test less than a call in progress.
	while (!bCalling)
	{
		std::this_thread::yield();
	}
	// Whether the call is already waiting or not yet admitted, the outcome is the same.
	Module.ShutdownModule();
	// Joining here succeeds only if the shutdown releases the worker, because nothing has pumped
	// the game thread in the meantime. The pump that follows gives a leftover queued call its
	// chance to run, and Runs staying 0 shows that none did.
	Worker.join();
	PumpGameThreadOnce();

	EXPECT_EQ(Module.Runs, 0);
	EXPECT_TRUE(Reply.StartsWith(TEXT("<tool_use_error>"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Reply);
	EXPECT_TRUE(Reply.Contains(TEXT("\"error_code\": \"MODULE_SHUTTING_DOWN\""), ESearchCase::CaseSensitive));

	const FString OnGameThread = Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleEcho), MakeShared<FJsonObject>());
	EXPECT_TRUE(OnGameThread.Contains(TEXT("MODULE_SHUTTING_DOWN")));
	EXPECT_EQ(Module.Runs, 0);
	// Starts the module again so that the shutdown in TearDown has a running module to stop.
	Module.StartupModule();
}

TEST_F(InProcessCallTest, TheAssistantTabStaysInFrontOnlyWhenItWasInFront)
{
	for (const TCHAR* TabId : {TEXT("InProcessTestAssistant"), TEXT("InProcessTestOther")})
	{
		FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TabId, FOnSpawnTab::CreateStatic(&SpawnTab));
	}
	const TSharedPtr<SDockTab> Assistant = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("InProcessTestAssistant")));
	ASSERT_TRUE(Assistant.IsValid() && Assistant->IsForeground());
	// The call path compares against this tab to decide whether the assistant was in front before
	// the handler ran.
	Module.BlueprintEditorTab = Assistant;

	Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleOpenOtherEditor), MakeShared<FJsonObject>());
	EXPECT_TRUE(Assistant->IsForeground()) << "brought back after the handler opened another editor";

	// Puts the other tab in front first, so the second call begins with the assistant in the
	// background and must leave it there.
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("InProcessTestOther")));
	ASSERT_FALSE(Assistant->IsForeground());
	Module.ExecuteHandlerDirect(Handler(&FTestModule::HandleOpenOtherEditor), MakeShared<FJsonObject>());
	EXPECT_FALSE(Assistant->IsForeground()) << "a tab in the background is not brought forward";

	// The tab manager is global and outlives the fixture, so the tabs are closed and both spawners
	// removed; otherwise later tests would find them still registered.
	Assistant->RequestCloseTab();
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("InProcessTestOther")))->RequestCloseTab();
	for (const TCHAR* TabId : {TEXT("InProcessTestAssistant"), TEXT("InProcessTestOther")})
	{
		FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TabId);
	}
}
