// The agent routes through the real tool server and loopback client, runs through the real curl against the
// mock model service.

#include "RunControlTestSupport.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/FileManager.h"
#include "OrlixAISessionStorage.h"
#include "OrlixAITelemetry.h"
#include "SparseFile.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"

using namespace RunControlTest;
using namespace MockModelReplies;

namespace
{
	struct FChunk
	{
		std::string Name;
		std::string Data;
	};

	/** The chunks of an event stream; fails the test on text that is not made of whole chunks. */
	std::vector<FChunk> ParseStream(const std::string& Body)
	{
		std::vector<FChunk> Chunks;
		size_t At = 0;
		while (At < Body.size())
		{
			const size_t End = Body.find("\n\n", At);
			EXPECT_NE(End, std::string::npos) << "every chunk ends with an empty line";
			if (End == std::string::npos)
			{
				break;
			}
			const std::string Chunk = Body.substr(At, End - At);
			const size_t LineEnd = Chunk.find('\n');
			EXPECT_EQ(Chunk.rfind("event: ", 0), 0u) << Chunk;
			EXPECT_EQ(Chunk.compare(LineEnd + 1, 6, "data: "), 0) << Chunk;
			EXPECT_EQ(Chunk.find('\n', LineEnd + 1), std::string::npos) << "one data line per chunk";
			Chunks.push_back({Chunk.substr(7, LineEnd - 7), Chunk.substr(LineEnd + 7)});
			At = End + 2;
		}
		return Chunks;
	}

	TSharedPtr<FJsonObject> ParseJson(const std::string& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FromU8(Text)), Object);
		return Object.IsValid() ? Object : MakeShared<FJsonObject>();
	}

	class AgentRoutesTest : public FRunControlTest
	{
	protected:
		FLoopbackReply Post(const std::string& Route, const std::string& Body) const
		{
			return Client.Post("/api/v1/agent/" + Route, Body, {{"X-Orlix-Token", ServerToken}});
		}

		FLoopbackReply GetSession(const std::string& Query) const
		{
			return Client.Get("/api/v1/agent/session" + Query, {{"X-Orlix-Token", ServerToken}});
		}

		/** Runs Body through the run route and returns its chunks; fails the test unless the reply is a stream. */
		std::vector<FChunk> Run(const std::string& Body) const
		{
			const FLoopbackReply Reply = Post("run", Body);
			EXPECT_EQ(Reply.Status, 200);
			EXPECT_EQ(Reply.ContentType.rfind("text/event-stream", 0), 0u) << Reply.ContentType;
			return ParseStream(Reply.Body);
		}

		/** The error of an envelope reply: code, message, suggestions. */
		static void ExpectError(const FLoopbackReply& Reply, const char* Code, const std::string& Message, bool bNoSuggestions = true)
		{
			EXPECT_EQ(Reply.Status, 200);
			const TSharedPtr<FJsonObject> Envelope = ParseJson(Reply.Body);
			EXPECT_FALSE(Envelope->GetBoolField(TEXT("success"))) << Reply.Body;
			const TSharedPtr<FJsonObject>* Error = nullptr;
			ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error)) << Reply.Body;
			EXPECT_EQ(U8((*Error)->GetStringField(TEXT("error_code"))), Code);
			EXPECT_EQ(U8((*Error)->GetStringField(TEXT("message"))), Message);
			if (bNoSuggestions)
			{
				EXPECT_EQ((*Error)->GetArrayField(TEXT("suggestions")).Num(), 0);
			}
		}
	};
}

TEST_F(AgentRoutesTest, TheRunRouteRefusesBadRequestsInItsCheckOrder)
{
	struct FRefusal
	{
		const char* Body;
		bool bSignedIn;
		const TCHAR* Model;
		const char* Code;
		const char* Message;
		const char* Why;
	};
	const FRefusal Cases[] = {
		{"", true, TEXT("claude-sonnet-4-6"), "invalid_json", "Failed to parse request body", "empty body"},
		{"[\"input\"]", true, TEXT("claude-sonnet-4-6"), "invalid_json", "Failed to parse request body", "not an object"},
		{"{\"input\":", true, TEXT("claude-sonnet-4-6"), "invalid_json", "Failed to parse request body", "cut off"},
		{"{}", true, TEXT("claude-sonnet-4-6"), "missing_input", "Request must include 'input' field", "no input"},
		{"{\"input\":\"\"}", true, TEXT("claude-sonnet-4-6"), "missing_input", "Request must include 'input' field", "empty input"},
		{"{\"input\":42}", true, TEXT("claude-sonnet-4-6"), "missing_input", "Request must include 'input' field", "input not a string"},
		{"{\"input\":\"go\"}", false, TEXT("claude-sonnet-4-6"), "no_orlix_session", "Sign in to orlix.ai required. Open the Orlix panel to sign in.",
			"the sign-in comes before the key"},
		{"{\"input\":\"go\"}", true, TEXT("gpt-5"), "no_api_key",
			"No OpenAI API key configured. Open Settings in the Orlix panel (or set the OPENAI_API_KEY environment variable).", "an OpenAI model"},
		{"{\"input\":\"go\"}", true, TEXT("minimax-m2"), "no_api_key",
			"No MiniMax API key configured. Open Settings in the Orlix panel (or set the MINIMAX_API_KEY environment variable).", "a MiniMax model"},
		{"{\"input\":\"go\"}", true, TEXT("claude-opus-4-6"), "no_api_key",
			"No Anthropic API key configured. Open Settings in the Orlix panel (or set the ANTHROPIC_API_KEY environment variable).", "any other model"},
		{"{\"input\":\"go\",\"max_steps\":\"many\"}", true, TEXT("gpt-5-codex"), "invalid_max_steps", "'max_steps' must be a number", "steps not a number"},
		{"{\"input\":\"go\",\"max_steps\":[3]}", true, TEXT("gpt-5-codex"), "invalid_max_steps", "'max_steps' must be a number", "steps an array"},
		{"{\"input\":\"go\",\"session_id\":\"../../Saved/Logs/telemetry\"}", true, TEXT("gpt-5-codex"), "invalid_session_id",
			"'session_id' must be a session id such as the one a run's session_start event names", "a path as session id"},
		{"{\"input\":\"go\",\"session_id\":\"x');alert(1)//\"}", true, TEXT("gpt-5-codex"), "invalid_session_id",
			"'session_id' must be a session id such as the one a run's session_start event names", "a script as session id"},
	};
	FOrlixAIModule& Loaded = Module();
	Loaded.Config.AnthropicApiKey.Reset();
	Loaded.Config.OpenAIApiKey.Reset();
	for (const FRefusal& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Loaded.Config.Model = Case.Model;
		if (Case.bSignedIn)
		{
			SignIn();
		}
		else
		{
			ASSERT_TRUE(OrlixAIAuth::ClearSession());
		}
		ExpectError(Post("run", Case.Body), Case.Code, Case.Message);
	}
	EXPECT_EQ(Mock.GetRequestCount(), 0u);
	EXPECT_TRUE(Loaded.CurrentSessionId.IsEmpty()) << "a refused run arms nothing";
	TArray<FString> Written;
	IFileManager::Get().FindFilesRecursive(Written, *Project.GetDir(), TEXT("*.jsonl"), true, false);
	// Telemetry's mirror is written from the start-up on.
	Written.Remove(OrlixAITelemetry::GetLocalLogPath());
	EXPECT_EQ(Written.Num(), 0) << "nothing is written for a refused run";

	SignIn();
	Loaded.Config.Model = TEXT("claude-sonnet-4-6");
	Loaded.Config.AnthropicApiKey = TEXT("sk-ant-run-control");
	const FLoopbackReply Missing = Post("run", "{\"input\":\"go\",\"blueprint\":\"/Game/Blueprints/BP_Nowhere\"}");
	ExpectError(Missing, "BLUEPRINT_NOT_FOUND", "Blueprint not found: /Game/Blueprints/BP_Nowhere", false);
}

TEST_F(AgentRoutesTest, ARunStreamsEveryEventAsANamedChunkAndContinuesItsSession)
{
	SignIn();
	Mock.Enqueue(AnthropicToolCall("t1", "update_todos", R"({"todos":[{"content":"look","status":"in_progress"}]})"));
	Mock.Enqueue(AnthropicText("All done."));
	const std::vector<FChunk> Chunks = Run("{\"input\":\"tidy up\"}");

	std::vector<std::string> Names;
	for (const FChunk& Chunk : Chunks)
	{
		const std::string Type = U8(ParseJson(Chunk.Data)->GetStringField(TEXT("type")));
		const bool bNamed = Type == "done" || Type == "error" || Type == "plan_ready" || Type == "text_start" || Type == "text_delta" || Type == "text_end";
		EXPECT_EQ(Chunk.Name, bNamed ? Type : "step") << Type;
		Names.push_back(Chunk.Name);
	}
	ASSERT_FALSE(Chunks.empty());
	EXPECT_EQ(Names.back(), "done");
	EXPECT_TRUE(Contains(Chunks.back().Data, "\"status\":\"completed\""));
	const std::string SessionId = U8(ParseJson(Chunks.front().Data)->GetStringField(TEXT("session_id")));
	EXPECT_EQ(U8(Module().CurrentSessionId), SessionId) << "the run's session becomes the current one";
	EXPECT_FALSE(Module().bAgentRunning) << "an HTTP run is not a panel run";

	Mock.Enqueue(AnthropicText("Again."));
	const std::vector<FChunk> Second = Run("{\"input\":\"and again\",\"session_id\":\"" + SessionId + "\"}");
	ASSERT_FALSE(Second.empty());
	EXPECT_TRUE(Contains(Second.front().Data, "\"session_id\":\"" + SessionId + "\""));
	EXPECT_TRUE(Contains(Mock.GetRequests().back().Body, "tidy up")) << "the stored conversation goes on";

	const FLoopbackReply Session = GetSession("?ID=" + SessionId);
	const TSharedPtr<FJsonObject> Envelope = ParseJson(Session.Body);
	ASSERT_TRUE(Envelope->GetBoolField(TEXT("success"))) << Session.Body;
	const TSharedPtr<FJsonObject> Data = Envelope->GetObjectField(TEXT("data"));
	EXPECT_EQ(U8(Data->GetStringField(TEXT("session_id"))), SessionId);
	const TArray<TSharedPtr<FJsonValue>>& Entries = Data->GetArrayField(TEXT("entries"));
	EXPECT_EQ(static_cast<int32>(Data->GetNumberField(TEXT("count"))), Entries.Num());
	EXPECT_GT(Entries.Num(), 4);
	EXPECT_TRUE(Contains(Session.Body, "\"session_id\": \"" + SessionId + "\",\n\t\t\"count\"")) << "members in order";
}

TEST_F(AgentRoutesTest, MaxStepsIsTruncatedSaturatedAndClamped)
{
	// Every reply but the last asks for a tool, so a run makes as many model calls as its step limit allows.
	struct FStepsCase
	{
		const char* Steps;
		size_t Calls;
		const char* Status;
		const char* Why;
	};
	const FStepsCase Cases[] = {
		{"0", 1, "max_steps", "zero gives one step"},
		{"-3", 1, "max_steps", "negative gives one step"},
		{"2.9", 2, "max_steps", "truncated toward zero"},
		{"\"2\"", 2, "max_steps", "a numeric string reads as its number"},
		{"-1e300", 1, "max_steps", "hugely negative saturates"},
		{"500", 4, "completed", "above the limit clamps to 128, not to a small number"},
		{"1e300", 4, "completed", "huge saturates, then clamps"},
	};
	SignIn();
	for (const FStepsCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		for (int32 Call = 0; Call < 3; ++Call)
		{
			Mock.Enqueue(AnthropicToolCall("t" + std::to_string(Call), "update_todos", R"({"todos":[{"content":"step )" + std::to_string(Call) + R"(","status":"in_progress"}]})"));
		}
		Mock.Enqueue(AnthropicText("finished"));
		const size_t CallsBefore = Mock.GetRequestCount();
		const std::vector<FChunk> Chunks = Run(std::string("{\"input\":\"go\",\"max_steps\":") + Case.Steps + "}");
		ASSERT_FALSE(Chunks.empty());
		EXPECT_EQ(Mock.GetRequestCount() - CallsBefore, Case.Calls);
		EXPECT_TRUE(Contains(Chunks.back().Data, std::string("\"status\":\"") + Case.Status + "\"")) << Chunks.back().Data;
		while (Mock.GetRequestCount() - CallsBefore < 4)
		{
			// Drop the replies this run did not take, so the next case starts from its own.
			Run("{\"input\":\"drain\",\"max_steps\":1}");
		}
	}
}

TEST_F(AgentRoutesTest, ACodexRunNeedsNoOpenAIKeyAndARunBesideAPanelRunIsServed)
{
	SignIn();
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	FMockModelReply Held = AnthropicText("panel run");
	Held.bHold = true;
	Mock.Enqueue(Held);
	Mock.Enqueue(AnthropicText("http run"));
	FOrlixAIModule& Loaded = Module();
	Loaded.LaunchAgent(TEXT("panel"), TEXT(""), TEXT(""), TEXT(""));
	ASSERT_TRUE(Mock.WaitUntilHeld(30000));

	const std::vector<FChunk> Chunks = Run("{\"input\":\"beside\"}");
	ASSERT_FALSE(Chunks.empty());
	EXPECT_EQ(Chunks.back().Name, "done");
	EXPECT_TRUE(Loaded.bAgentRunning) << "the panel run is untouched";
	const std::string HttpSession = U8(ParseJson(Chunks.front().Data)->GetStringField(TEXT("session_id")));
	for (const std::string& Script : Scripts(Panel))
	{
		EXPECT_FALSE(Contains(Script, HttpSession)) << "an HTTP run sends nothing to the panels: " << Script;
	}
	Mock.ReleaseHeld();
	ASSERT_TRUE(WaitUntilIdle());

	Loaded.Config.Model = TEXT("gpt-5-codex");
	Loaded.Config.OpenAIApiKey.Reset();
	Loaded.Config.CodexProxyUrl = FromU8(Mock.GetBaseUrl());
	Mock.Enqueue({200, "text/event-stream", OpenAIText("codex says hi")});
	const std::vector<FChunk> Codex = Run("{\"input\":\"codex\"}");
	ASSERT_FALSE(Codex.empty());
	EXPECT_EQ(Codex.back().Name, "done");
	EXPECT_EQ(Mock.GetRequests().back().Path, "/v1/responses");
}

TEST_F(AgentRoutesTest, AnswersReachTheWaitingPanelRunOnly)
{
	struct FAnswerRefusal
	{
		const char* Body;
		const char* Code;
		const char* Message;
		const char* Why;
	};
	const FAnswerRefusal Cases[] = {
		{"", "INVALID_BODY", "Request body must be a JSON object with 'question_id' and 'answers'.", "empty body"},
		{"\"q\"", "INVALID_BODY", "Request body must be a JSON object with 'question_id' and 'answers'.", "not an object"},
		{"{}", "MISSING_FIELD", "'question_id' is required.", "no question id"},
		{"{\"question_id\":\"\"}", "MISSING_FIELD", "'question_id' is required.", "empty question id"},
		{"{\"question_id\":7}", "MISSING_FIELD", "'question_id' is required.", "question id not a string"},
		{"{\"question_id\":\"Q1\",\"answers\":{\"a\":1}}", "NO_PENDING_QUESTION", "No agent is currently waiting for an answer to this question_id.", "no run"},
	};
	for (const FAnswerRefusal& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FLoopbackReply Reply = Post("answer", Case.Body);
		ExpectError(Reply, Case.Code, Case.Message, false);
		if (std::string(Case.Code) == "MISSING_FIELD")
		{
			EXPECT_TRUE(Contains(Reply.Body, "Check the required fields in the tool schema")) << "that code's default suggestion";
		}
	}

	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	Mock.Enqueue(AnthropicToolCall("ask1", "ask_user", R"({"questions":[{"question":"Which door?","options":["left","right"]}]})"));
	Mock.Enqueue(AnthropicText("Opening it."));
	Module().LaunchAgent(TEXT("open a door"), TEXT(""), TEXT(""), TEXT(""));
	std::string QuestionId;
	ASSERT_TRUE(PumpGameThreadUntil([&] {
		for (const std::string& Script : CallsOf(Scripts(Panel), "onAgentEvent"))
		{
			const size_t At = Script.find("\"question_id\":\"");
			if (Contains(Script, "'question'") && At != std::string::npos)
			{
				QuestionId = Script.substr(At + 15, Script.find('"', At + 15) - At - 15);
				return true;
			}
		}
		return false;
	}, 60000));

	ExpectError(Post("answer", "{\"question_id\":\"other\",\"answers\":\"left\"}"), "NO_PENDING_QUESTION",
		"No agent is currently waiting for an answer to this question_id.", false);
	const FLoopbackReply Answered = Post("answer", "{\"question_id\":\"" + QuestionId + "\",\"answers\":{\"Which door?\":\"left\"}}");
	EXPECT_TRUE(ParseJson(Answered.Body)->GetBoolField(TEXT("success"))) << Answered.Body;
	EXPECT_FALSE(Contains(Answered.Body, "\"data\""));
	ASSERT_TRUE(WaitUntilIdle());
	EXPECT_TRUE(Contains(Mock.GetRequests().back().Body, "\\\"answers\\\":{\\\"Which door?\\\":\\\"left\\\"}")) << "the answers object reached the waiting run";
}

TEST_F(AgentRoutesTest, TheSessionRouteReadsOnlyStoredSessions)
{
	ExpectError(GetSession(""), "missing_id", "Request must include an 'id' query parameter");
	ExpectError(GetSession("?id="), "missing_id", "Request must include an 'id' query parameter");
	for (const char* Bad : {"..%2F..%2Fsettings", "%2Fetc%2Fpasswd", "00000000-0000-0000-0000-00000000000G", "ABCDEF00-0000-0000-0000-000000000000"})
	{
		SCOPED_TRACE(Bad);
		ExpectError(GetSession(std::string("?id=") + Bad), "invalid_session_id", "'id' must be a session id such as the one a run's session_start event names");
	}
	const std::string Unknown = U8(FOrlixAISessionStorage::CreateSessionId());
	const FLoopbackReply Reply = GetSession("?id=" + Unknown);
	const TSharedPtr<FJsonObject> Envelope = ParseJson(Reply.Body);
	ASSERT_TRUE(Envelope->GetBoolField(TEXT("success"))) << Reply.Body;
	EXPECT_EQ(static_cast<int32>(Envelope->GetObjectField(TEXT("data"))->GetNumberField(TEXT("count"))), 0);
	EXPECT_EQ(Envelope->GetObjectField(TEXT("data"))->GetArrayField(TEXT("entries")).Num(), 0);

	// A session too large to load is refused by name, and the server goes on.
	const FString Huge = FOrlixAISessionStorage::CreateSessionId();
	ASSERT_TRUE(MakeSparseFile(FOrlixAISessionStorage::GetSessionFilePath(Huge), OneAndAHalfGiB));
	ExpectError(GetSession("?id=" + U8(Huge)), "session_too_large",
		U8(TEXT("Session ") + Huge + TEXT(" is not loaded: its file is 1610612736 bytes, more than the 256 MiB a session file may hold to be loaded")));

	const FLoopbackReply Status = Client.Get("/api/v1/status", {{"X-Orlix-Token", ServerToken}});
	EXPECT_TRUE(Contains(Status.Body, "\"status\": \"running\",\n\t\t\"version\": \"0.7.1\",\n\t\t\"port\": " + std::to_string(Port))) << Status.Body;
}
