// Whole runs through the real /usr/bin/curl against the mock model service.

#include "AgentTestSupport.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "LogCapture.h"
#include "StringPrinters.h"

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

using namespace AgentTest;
using namespace MockModelReplies;

namespace
{
	// The argument vectors of the running curl processes that talk to the given port.
	std::vector<std::string> CurlCommandLinesFor(int Port)
	{
		std::vector<std::string> Lines;
		DIR* Proc = opendir("/proc");
		while (dirent* Entry = Proc ? readdir(Proc) : nullptr)
		{
			std::ifstream File(std::string("/proc/") + Entry->d_name + "/cmdline", std::ios::binary);
			std::string Line((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
			if (Line.rfind("/usr/bin/curl", 0) == 0 && Line.find(":" + std::to_string(Port)) != std::string::npos)
			{
				Lines.push_back(Line);
			}
		}
		if (Proc)
		{
			closedir(Proc);
		}
		return Lines;
	}

	std::vector<std::string> ModelCallFiles(const FString& Folder)
	{
		std::vector<std::string> Files;
		TArray<FString> Found;
		IFileManager::Get().FindFiles(Found, *(Folder / TEXT("*")), true, false);
		for (const FString& Name : Found)
		{
			Files.push_back(U8(Folder / Name));
		}
		return Files;
	}

	FString LastUserContent(const TSharedPtr<FJsonObject>& Body)
	{
		const TArray<TSharedPtr<FJsonValue>>& Messages = Body->GetArrayField(TEXT("messages"));
		FString Text;
		FJsonSerializer::Serialize(Messages.Last()->AsObject().ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}
}

TEST_F(FAgentTest, ATextRunSendsExactlyTheseEvents)
{
	Mock.Enqueue(AnthropicText("Hello \"there\"\n\tfriend", "end_turn", {100, 20, 0, 0}));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	const FString Result = RunOnWorker(Agent, TEXT("Say hello"), Events);

	EXPECT_EQ(U8(Result), "Hello \"there\"\n\tfriend");
	const std::string SessionId = U8(Agent.GetSessionId());
	const std::vector<std::pair<std::string, std::string>> Expected = {
		{"session_start", R"({"type":"session_start","session_id":")" + SessionId + R"(","model":"claude-sonnet-4-6"})"},
		{"text_start", R"({"type":"text_start"})"},
		{"text_delta", R"({"type":"text_delta","text":"Hello \"there\"\n\tfriend"})"},
		{"text_end", R"({"type":"text_end"})"},
		{"token_stats",
			R"({"type":"token_stats","input":100,"output":20,"cache_read":0,"cache_write":0,"cost_usd":0.000600,"context_pct":0.0,"turn":1,"ttl_seconds":300,"context_used":120,"context_window":1000000})"},
		{"done", R"({"type":"done","steps":0,"tokens":120,"status":"completed"})"},
	};
	EXPECT_EQ(Events.Events, Expected);

	// The request: the task as the only message, the key in its header and never on curl's command line.
	ASSERT_EQ(Mock.GetRequestCount(), 1u);
	const FMockModelRequest Request = Mock.GetRequests()[0];
	EXPECT_EQ(Request.Path, "/v1/messages");
	EXPECT_EQ(Request.Headers.at("x-api-key"), "sk-ant-test-secret-key");
	EXPECT_EQ(Request.Headers.at("content-type"), "application/json");
	const TSharedPtr<FJsonObject> Body = ParseObject(Request.Body);
	EXPECT_EQ(Body->GetArrayField(TEXT("messages")).Num(), 1);
	EXPECT_EQ(U8(Body->GetStringField(TEXT("model"))), "claude-sonnet-4-6");
}

TEST_F(FAgentTest, WhileAReplyIsHeldTheKeyIsOffTheCommandLineAndTheFilesAreOwnerOnlyThenGone)
{
	FMockModelReply Held = AnthropicText("done");
	Held.bHold = true;
	Mock.Enqueue(Held);
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	std::atomic<bool> bDone{false};
	Async(EAsyncExecution::ThreadPool, [&]() {
		Agent.RunTask(TEXT("hold"), Events.MakeDelegate(), FString(), FString());
		bDone = true;
	});
	ASSERT_TRUE(Mock.WaitUntilHeld(20000));

	const std::vector<std::string> CommandLines = CurlCommandLinesFor(Mock.GetPort());
	ASSERT_EQ(CommandLines.size(), 1u);
	EXPECT_EQ(CommandLines[0].find("sk-ant-test-secret-key"), std::string::npos) << "the key is not in curl's arguments";
	EXPECT_NE(CommandLines[0].find(std::string("-q\0", 3)), std::string::npos) << "-q comes first so no .curlrc applies";
	EXPECT_EQ(Mock.GetRequests()[0].Headers.at("x-api-key"), "sk-ant-test-secret-key") << "the headers arrived through standard input";

	const FString Folder = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("OrlixAI"));
	const std::vector<std::string> Files = ModelCallFiles(Folder);
	ASSERT_EQ(Files.size(), 2u) << "a request body and a reply file";
	for (const std::string& File : Files)
	{
		SCOPED_TRACE(File);
		struct stat Status{};
		ASSERT_EQ(stat(File.c_str(), &Status), 0);
		EXPECT_EQ(Status.st_mode & 0777, 0600u);
		EXPECT_NE(File.find_last_of('_'), std::string::npos);
		const std::string Suffix = File.substr(File.find_last_of('_') + 1, 32);
		EXPECT_EQ(Suffix.find_first_not_of("0123456789abcdef"), std::string::npos) << "a random 32-hex suffix";
		std::ifstream Read(File);
		const std::string Contents((std::istreambuf_iterator<char>(Read)), std::istreambuf_iterator<char>());
		EXPECT_EQ(Contents.find("sk-ant-test-secret-key"), std::string::npos) << "no key in any file";
	}

	Mock.ReleaseHeld();
	ASSERT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }, 20000));
	EXPECT_TRUE(ModelCallFiles(Folder).empty()) << "both files are deleted after parsing";
}

TEST_F(FAgentTest, MaxStepsZeroMakesNoCall)
{
	FOrlixAIAgentConfig Config = MakeConfig();
	Config.MaxSteps = 0;
	FOrlixAIAgent Agent(Module, Config);
	FRecordedEvents Events;
	EXPECT_TRUE(RunOnWorker(Agent, TEXT("anything"), Events).IsEmpty());
	EXPECT_EQ(Events.Types(), (std::vector<std::string>{"session_start", "done"}));
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":0,"tokens":0,"status":"max_steps"})");
	EXPECT_EQ(Mock.GetRequestCount(), 0u);
	EXPECT_TRUE(Agent.WaitForCompletion(0));
}

TEST_F(FAgentTest, AnAbortDuringTheFirstCallEndsTheRunAbortedWithinMoments)
{
	FMockModelReply Held = AnthropicText("never seen");
	Held.bHold = true;
	Mock.Enqueue(Held);
	FOrlixAIAgent Agent(Module, MakeConfig());
	EXPECT_FALSE(Agent.WaitForCompletion(0));
	FRecordedEvents Events;
	std::atomic<bool> bDone{false};
	FString Result = TEXT("unset");
	Async(EAsyncExecution::ThreadPool, [&]() {
		Result = Agent.RunTask(TEXT("hold"), Events.MakeDelegate(), FString(), FString());
		bDone = true;
	});
	ASSERT_TRUE(Mock.WaitUntilHeld(20000));
	Agent.Abort();
	// Ended by the abort, not by the held reply: the mock holds it for a minute, twice this bound.
	ASSERT_TRUE(Agent.WaitForCompletion(30000));
	while (!bDone)
	{
		PumpGameThreadOnce();
	}
	EXPECT_TRUE(Result.IsEmpty());
	EXPECT_FALSE(Events.Has("error"));
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":0,"tokens":0,"status":"aborted"})");
	EXPECT_TRUE(CurlCommandLinesFor(Mock.GetPort()).empty()) << "curl was ended";
}

TEST_F(FAgentTest, AnAbortBeforeTheRunIsKept)
{
	FOrlixAIAgent Agent(Module, MakeConfig());
	Agent.Abort();
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("task"), Events);
	EXPECT_EQ(Events.Types(), (std::vector<std::string>{"session_start", "done"}));
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":0,"tokens":0,"status":"aborted"})");
	EXPECT_EQ(Mock.GetRequestCount(), 0u);
}

TEST_F(FAgentTest, AToolTurnRunsTheValidatorThenTheToolAndTheModelSeesItsError)
{
	Mock.Enqueue(AnthropicToolCall("toolu_1", "manage_material", R"({"material":"/Game/M_Door","two_sided":true})", {50, 10, 0, 0}));
	Mock.Enqueue(AnthropicText("Could not read it.", "end_turn", {80, 5, 0, 0}));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("Read M_Door"), Events);

	EXPECT_EQ(Events.Types(), (std::vector<std::string>{"session_start", "token_stats", "tool_call", "tool_result", "text_start", "text_delta", "text_end",
								  "token_stats", "done"}));
	EXPECT_EQ(Events.TextsOf("tool_call")[0], R"({"type":"tool_call","step":1,"tool":"manage_material","args":{"material":"/Game/M_Door","two_sided":true}})");
	const std::string ToolResult = Events.TextsOf("tool_result")[0];
	EXPECT_EQ(ToolResult.rfind(R"({"type":"tool_result","step":1,"result":"<tool_use_error>{\n\t\"success\": false,)", 0), 0u) << ToolResult;
	EXPECT_NE(ToolResult.find("MATERIAL_NOT_FOUND"), std::string::npos) << "the tool ran and found no material";
	EXPECT_NE(ToolResult.find("Base material not found (instances inherit settings): /Game/M_Door"), std::string::npos);
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":1,"tokens":145,"status":"completed"})");

	// The second request carries the call and its result marked as an error.
	ASSERT_EQ(Mock.GetRequestCount(), 2u);
	const FString ResultMessage = LastUserContent(RequestBodies()[1]);
	EXPECT_TRUE(ResultMessage.Contains(TEXT("\"tool_use_id\":\"toolu_1\""))) << U8(ResultMessage);
	EXPECT_TRUE(ResultMessage.Contains(TEXT("\"is_error\":true")));
}

TEST_F(FAgentTest, PromptTooLongTwiceEndsWithAnErrorAndNoDone)
{
	for (int Call = 0; Call < 2; ++Call)
	{
		Mock.Enqueue(AnthropicError(400, "invalid_request_error", "prompt is too long: 200001 tokens > 200000 maximum"));
	}
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	const FString Result = RunOnWorker(Agent, TEXT("task"), Events);
	EXPECT_EQ(Events.Types(), (std::vector<std::string>{"session_start", "text_end", "error"}));
	const TSharedPtr<FJsonObject> Error = ParseObject(Events.Last());
	EXPECT_EQ(U8(Error->GetStringField(TEXT("error_code"))), "invalid_request_error");
	EXPECT_EQ(Error->GetNumberField(TEXT("http_status")), 400);
	EXPECT_EQ(U8(Error->GetStringField(TEXT("message"))), "prompt is too long: 200001 tokens > 200000 maximum");
	EXPECT_EQ(U8(Result), "prompt is too long: 200001 tokens > 200000 maximum");
	EXPECT_EQ(Mock.GetRequestCount(), 2u);

	const TArray<TSharedPtr<FJsonObject>> Entries = SessionEntries(Agent.GetSessionId());
	EXPECT_EQ(EntryTypes(Entries), (std::vector<std::string>{"session_start", "user_message", "error", "session_meta"}));
	EXPECT_EQ(U8(Entries.Last()->GetStringField(TEXT("status"))), "failed");
}

TEST_F(FAgentTest, RetriesFollowTheOutcomeClass)
{
	struct FCase
	{
		const char* Why;
		std::vector<FMockModelReply> Replies;
		size_t ExpectedCalls;
		bool bSucceeds;
	};
	const FMockModelReply Overloaded = AnthropicError(529, "overloaded_error", "Overloaded");
	const std::vector<FCase> Cases = {
		{"529 twice, then a reply", {Overloaded, Overloaded, AnthropicText("ok")}, 3, true},
		{"a 500 every time: six calls at most", std::vector<FMockModelReply>(7, AnthropicError(500, "api_error", "boom")), 6, false},
		{"a 502 HTML page is retried from its status alone", {HtmlGatewayError(), AnthropicText("ok")}, 2, true},
		{"401 is not retried", {AnthropicError(401, "authentication_error", "invalid x-api-key"), AnthropicText("unused")}, 1, false},
		{"an in-stream error is retried", {AnthropicStreamError("overloaded_error", "Overloaded"), AnthropicText("ok")}, 2, true},
		{"a stream that never finished is retried", {FMockModelReply{200, "text/event-stream", FAnthropicStream().Text("half").Unfinished()}, AnthropicText("ok")}, 2, true},
		{"a transfer cut off after its 200 status is retried like a stream closed early", {FMockModelReply{200, "text/event-stream", AnthropicText("long reply").Body, 40}, AnthropicText("ok")}, 2, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FMockModelService Service;
		for (const FMockModelReply& Reply : Case.Replies)
		{
			Service.Enqueue(Reply);
		}
		FOrlixAIAgentConfig Config = MakeConfig();
		Config.AnthropicBaseUrl = FromU8(Service.GetBaseUrl());
		FOrlixAIAgent Agent(Module, Config);
		FRecordedEvents Events;
		RunOnWorker(Agent, TEXT("task"), Events);
		EXPECT_EQ(Service.GetRequestCount(), Case.ExpectedCalls);
		EXPECT_EQ(Events.Has("done"), Case.bSucceeds) << Events.Last();
		EXPECT_EQ(Events.Has("error"), !Case.bSucceeds);
	}
}

TEST_F(FAgentTest, WhenEveryAttemptIsCutTheRunSaysTheConnectionToItsServiceWasCut)
{
	struct FCase
	{
		const char* Why;
		const TCHAR* Model;
		FMockModelReply Broken;
		const char* Message;
	};
	const std::string Anthropic = AnthropicText("a reply long enough to be cut in its middle").Body;
	const std::string OpenAI = OpenAIText("a reply long enough to be cut in its middle");
	const std::vector<FCase> Cases = {
		{"Anthropic, transfer cut after the status", TEXT("claude-sonnet-4-6"), {200, "text/event-stream", Anthropic, static_cast<long>(Anthropic.size() / 2)},
			"The connection to Anthropic was cut during the answer."},
		{"Anthropic, stream closed before its end", TEXT("claude-sonnet-4-6"), {200, "text/event-stream", FAnthropicStream().Text("half").Unfinished()},
			"The connection to Anthropic was cut during the answer."},
		{"MiniMax speaks the Anthropic stream", TEXT("MiniMax-M3"), {200, "text/event-stream", Anthropic, static_cast<long>(Anthropic.size() / 2)},
			"The connection to MiniMax was cut during the answer."},
		{"OpenAI, transfer cut after the status", TEXT("gpt-5"), {200, "text/event-stream", OpenAI, static_cast<long>(OpenAI.size() / 2)},
			"The connection to OpenAI was cut during the answer."},
		{"the Codex proxy, transfer cut after the status", TEXT("gpt-5-codex"), {200, "text/event-stream", OpenAI, static_cast<long>(OpenAI.size() / 2)},
			"The connection to the Codex proxy was cut during the answer."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FMockModelService Service;
		Service.Enqueue(Case.Broken);
		Service.Enqueue(Case.Broken);
		const FString BaseUrl = FromU8(Service.GetBaseUrl());
		FScopedEnvironmentVariable OpenAIBase(TEXT("OPENAI_BASE_URL"), *BaseUrl);
		FScopedEnvironmentVariable MinimaxBase(TEXT("MINIMAX_BASE_URL"), *BaseUrl);
		FOrlixAIAgentConfig Config = MakeConfig();
		Config.Model = Case.Model;
		Config.AnthropicBaseUrl = BaseUrl;
		Config.CodexProxyUrl = BaseUrl;
		Config.OpenAIApiKey = TEXT("sk-openai-test");
		Config.MinimaxApiKey = TEXT("sk-minimax-test");
		Config.MaxRetries = 1;
		FOrlixAIAgent Agent(Module, Config);
		FRecordedEvents Events;
		RunOnWorker(Agent, TEXT("task"), Events);

		EXPECT_EQ(Service.GetRequestCount(), 2u) << "the cut call was tried again";
		ASSERT_TRUE(Events.Has("error"));
		const TSharedPtr<FJsonObject> Error = ParseObject(Events.TextsOf("error").back());
		EXPECT_EQ(U8(Error->GetStringField(TEXT("error_code"))), "stream_error");
		EXPECT_EQ(U8(Error->GetStringField(TEXT("message"))), Case.Message);
		EXPECT_EQ(Error->GetNumberField(TEXT("http_status")), 200);
		EXPECT_EQ(Condensed(Error->GetArrayField(TEXT("suggestions"))), R"(["Try again later"])") << "not the advice for a refused key or prompt";
	}
}

TEST_F(FAgentTest, ARetriedCallWithdrawsTheTextItsFailedAttemptStreamedBeforeTheNextAttemptStreams)
{
	struct FCase
	{
		const char* Why;
		FMockModelReply Broken;
	};
	const std::string Whole = AnthropicText("The first attempt's text").Body;
	const std::vector<FCase> Cases = {
		{"a stream closed before its end", {200, "text/event-stream", FAnthropicStream().Text("The first attempt's text").Unfinished()}},
		{"a transfer cut after the text", {200, "text/event-stream", Whole, static_cast<long>(Whole.find("content_block_stop"))}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FMockModelService Service;
		Service.Enqueue(Case.Broken);
		Service.Enqueue(AnthropicText("The second attempt"));
		FOrlixAIAgentConfig Config = MakeConfig();
		Config.AnthropicBaseUrl = FromU8(Service.GetBaseUrl());
		FOrlixAIAgent Agent(Module, Config);
		FRecordedEvents Events;
		const FString Result = RunOnWorker(Agent, TEXT("task"), Events);

		std::vector<std::pair<std::string, std::string>> TextEvents;
		for (const auto& Event : Events.Events)
		{
			if (Event.first.rfind("text_", 0) == 0)
			{
				TextEvents.push_back(Event);
			}
		}
		const std::vector<std::pair<std::string, std::string>> Expected = {
			{"text_start", R"({"type":"text_start"})"},
			{"text_delta", R"({"type":"text_delta","text":"The first attempt's text"})"},
			{"text_withdraw", R"({"type":"text_withdraw"})"},
			{"text_start", R"({"type":"text_start"})"},
			{"text_delta", R"({"type":"text_delta","text":"The second attempt"})"},
			{"text_end", R"({"type":"text_end"})"},
		};
		EXPECT_EQ(TextEvents, Expected);
		EXPECT_EQ(U8(Result), "The second attempt");
		const TArray<TSharedPtr<FJsonObject>> Entries = SessionEntries(Agent.GetSessionId());
		EXPECT_EQ(EntryTypes(Entries), (std::vector<std::string>{"session_start", "user_message", "token_stats", "assistant_message", "session_meta"}))
			<< "the session keeps only the attempt that succeeded";
	}
}

TEST_F(FAgentTest, AnOverflowLowersTheOutputLimitAndTooLittleRoomIsFatal)
{
	Mock.Enqueue(AnthropicError(400, "invalid_request_error", "input length and `max_tokens` exceed context limit: 180000 + 4096 > 200000"));
	Mock.Enqueue(AnthropicText("fits now"));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	EXPECT_EQ(U8(RunOnWorker(Agent, TEXT("task"), Events)), "fits now");
	ASSERT_EQ(Mock.GetRequestCount(), 2u);
	EXPECT_EQ(RequestBodies()[0]->GetNumberField(TEXT("max_tokens")), 4096);
	EXPECT_EQ(RequestBodies()[1]->GetNumberField(TEXT("max_tokens")), 19000);

	FMockModelService Tight;
	Tight.Enqueue(AnthropicError(400, "invalid_request_error", "input length and `max_tokens` exceed context limit: 196001 + 4096 > 200000"));
	FOrlixAIAgentConfig Config = MakeConfig();
	Config.AnthropicBaseUrl = FromU8(Tight.GetBaseUrl());
	FOrlixAIAgent TightAgent(Module, Config);
	FRecordedEvents TightEvents;
	EXPECT_EQ(U8(RunOnWorker(TightAgent, TEXT("task"), TightEvents)), "Context window exhausted: not enough room for output") << "3999 tokens of room";
	EXPECT_EQ(Tight.GetRequestCount(), 1u);
}

TEST_F(FAgentTest, AClosedPortIsUnreachableAndTriedTwiceAfterOneSecond)
{
	FOrlixAIAgentConfig Config = MakeConfig();
	Config.AnthropicBaseUrl = FString::Printf(TEXT("http://127.0.0.1:%u"), FindFreeLoopbackPort());
	FOrlixAIAgent Agent(Module, Config);
	FRecordedEvents Events;
	const auto Start = std::chrono::steady_clock::now();
	RunOnWorker(Agent, TEXT("task"), Events);
	EXPECT_GE(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(1000)) << "the fixed wait before the one retry";
	const TSharedPtr<FJsonObject> Error = ParseObject(Events.Last());
	ASSERT_TRUE(Error.IsValid());
	EXPECT_EQ(U8(Error->GetStringField(TEXT("type"))), "error");
	EXPECT_EQ(U8(Error->GetStringField(TEXT("error_code"))), "connection_error");
	EXPECT_EQ(U8(Error->GetStringField(TEXT("message"))), "Could not reach the Anthropic API. Check your internet connection.");
	EXPECT_EQ(Condensed(Error->GetArrayField(TEXT("suggestions"))), R"(["Check your internet connection","Verify 127.0.0.1 is reachable"])");
}

TEST_F(FAgentTest, AnAbortDuringTheBackOffEndsTheWaitAtOnce)
{
	Mock.Enqueue(AnthropicError(500, "api_error", "boom"));
	FOrlixAIAgentConfig Config = MakeConfig();
	// A back-off of two minutes at least, four times the bound below: a run that waited it out could not pass.
	Config.RetryBaseDelayMs = 120000.0;
	Config.RetryMaxDelayMs = 120000.0;
	FOrlixAIAgent Agent(Module, Config);
	FRecordedEvents Events;
	std::atomic<bool> bDone{false};
	FLogCapture Log;
	Async(EAsyncExecution::ThreadPool, [&]() {
		Agent.RunTask(TEXT("task"), Events.MakeDelegate(), FString(), FString());
		bDone = true;
	});
	ASSERT_TRUE(PumpGameThreadUntil([&Log] { return Log.Count(ELogVerbosity::Warning, TEXT("Retrying API call (attempt 1/")) == 1; }, 20000))
		<< "the run waits before its retry";
	Agent.Abort();
	ASSERT_TRUE(Agent.WaitForCompletion(30000));
	ASSERT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":0,"tokens":0,"status":"aborted"})");
	EXPECT_EQ(Mock.GetRequestCount(), 1u);
}

TEST_F(FAgentTest, RemoteHttpEndpointsAreRefusedWithoutRunningCurl)
{
	FOrlixAIAgentConfig Config = MakeConfig();
	Config.AnthropicBaseUrl = TEXT("http://models.example.com");
	FOrlixAIAgent Agent(Module, Config);
	FRecordedEvents Events;
	const FString Result = RunOnWorker(Agent, TEXT("task"), Events);
	EXPECT_TRUE(Result.Contains(TEXT("AnthropicBaseUrl"))) << U8(Result);
	EXPECT_TRUE(Events.Has("error"));
}

TEST_F(FAgentTest, SessionEntriesOfNewFreshAndResumedRuns)
{
	const MockModelReplies::FUsage First{1000, 200, 5000, 0};
	const MockModelReplies::FUsage Second{1200, 300, 5500, 100};
	Mock.Enqueue(AnthropicToolCall("toolu_a", "update_todos", R"({"todos":[]})", First));
	Mock.Enqueue(AnthropicText("All done.", "end_turn", Second));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("<references>\n- blueprint /Game/A\n  - blueprint /Game/B (focused)\n</references>\nDo it"), Events);
	const FString SessionId = Agent.GetSessionId();
	TArray<TSharedPtr<FJsonObject>> Entries = SessionEntries(SessionId);
	EXPECT_EQ(EntryTypes(Entries), (std::vector<std::string>{"session_start", "user_message", "token_stats", "assistant_message", "tool_result_message",
									   "token_stats", "assistant_message", "session_meta"}));
	EXPECT_EQ(U8(Entries[0]->GetStringField(TEXT("blueprint"))), "/Game/B") << "the focused path wins";
	EXPECT_EQ(U8(Entries[1]->GetStringField(TEXT("blueprint"))), "/Game/B");
	const TSharedPtr<FJsonObject>& Meta = Entries.Last();
	EXPECT_NEAR(Meta->GetNumberField(TEXT("cost_usd")), 0.017625, 1e-12);
	EXPECT_EQ(Meta->GetNumberField(TEXT("turn_count")), 2);
	EXPECT_EQ(U8(Meta->GetStringField(TEXT("status"))), "completed");
	EXPECT_EQ(U8(Meta->GetStringField(TEXT("stop_reason"))), "end_turn");

	// Resumed: no second start entry, and the history goes back to the model.
	Mock.Enqueue(AnthropicText("Again."));
	FOrlixAIAgent Resumed(Module, MakeConfig());
	FRecordedEvents ResumedEvents;
	RunOnWorker(Resumed, TEXT("once more"), ResumedEvents, SessionId);
	const std::vector<std::string> ResumedTypes = EntryTypes(SessionEntries(SessionId));
	EXPECT_EQ(std::count(ResumedTypes.begin(), ResumedTypes.end(), std::string("session_start")), 1);
	EXPECT_EQ(RequestBodies()[2]->GetArrayField(TEXT("messages")).Num(), 5) << "task, call, result, answer, new task";

	// A fresh id with no file yet: the file begins with the user's message.
	const FString FreshId = FOrlixAISessionStorage::CreateSessionId();
	Mock.Enqueue(AnthropicText("Fresh."));
	FOrlixAIAgent Fresh(Module, MakeConfig());
	FRecordedEvents FreshEvents;
	RunOnWorker(Fresh, TEXT("new"), FreshEvents, FreshId);
	EXPECT_EQ(EntryTypes(SessionEntries(FreshId)), (std::vector<std::string>{"user_message", "token_stats", "assistant_message", "session_meta"}));
	EXPECT_FALSE(SessionEntries(FreshId)[0]->HasField(TEXT("blueprint")));

	// An id that is not a session id is not used.
	Mock.Enqueue(AnthropicText("New."));
	FOrlixAIAgent Odd(Module, MakeConfig());
	FRecordedEvents OddEvents;
	RunOnWorker(Odd, TEXT("odd"), OddEvents, TEXT("../../etc/passwd"));
	EXPECT_NE(U8(Odd.GetSessionId()), "../../etc/passwd");
	EXPECT_EQ(EntryTypes(SessionEntries(Odd.GetSessionId()))[0], "session_start");
}

TEST_F(FAgentTest, ANonAsciiReplyArrivesIntact)
{
	Mock.Enqueue(AnthropicText("Tür geöffnet — 完成 ✓"));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	EXPECT_EQ(U8(RunOnWorker(Agent, TEXT("Öffne die Tür"), Events)), "Tür geöffnet — 完成 ✓");
	EXPECT_NE(Mock.GetRequests()[0].Body.find("Öffne die Tür"), std::string::npos) << "the request body is UTF-8";
}
