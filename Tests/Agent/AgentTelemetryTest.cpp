// The run records a run hands to telemetry, read back from the telemetry mirror.

#include "AgentTestSupport.h"

#include "OrlixAITelemetry.h"
#include "StringPrinters.h"
#include "TelemetryMirror.h"

using namespace AgentTest;
using namespace MockModelReplies;

namespace
{
	class FAgentTelemetryTest : public FAgentTest
	{
	protected:
		void SetUp() override
		{
			FAgentTest::SetUp();
			OrlixAITelemetry::Initialize();
		}
		void TearDown() override
		{
			OrlixAITelemetry::Shutdown();
			FAgentTest::TearDown();
		}

		static std::vector<TSharedPtr<FJsonObject>> Bodies(const TCHAR* Endpoint)
		{
			std::vector<TSharedPtr<FJsonObject>> Found;
			for (const FTelemetryMirrorRecord& Record : TelemetryMirrorRecordsTo(Endpoint))
			{
				Found.push_back(Record.Body);
			}
			return Found;
		}

		// The mirrored run records in order, as words ("start", "message", "tool_call", "api_error", "end"); the forwarded
		// log lines and the client's own events are left out.
		static std::vector<std::string> RecordSequence()
		{
			std::vector<std::string> Sequence;
			for (const FTelemetryMirrorRecord& Record : ReadTelemetryMirror())
			{
				if (Record.Endpoint.StartsWith(TEXT("/api/v1/telemetry/runs/")))
				{
					Sequence.push_back(U8(Record.Endpoint.RightChop(23)));
				}
				else if (Record.Body.IsValid() && Record.Body->GetStringField(TEXT("type")) != TEXT("plugin_loaded")
					&& !Record.Body->GetStringField(TEXT("type")).StartsWith(TEXT("log_")))
				{
					Sequence.push_back(U8(Record.Body->GetStringField(TEXT("type"))));
				}
			}
			return Sequence;
		}
	};
}

TEST_F(FAgentTelemetryTest, AToolRunReportsItsStartMessagesToolCallAndEnd)
{
	Mock.Enqueue(AnthropicToolCall("toolu_1", "manage_material", R"({"material":"/Game/M_Door","two_sided":true})", {50, 10, 0, 0}));
	Mock.Enqueue(AnthropicText("Could not read it.", "end_turn", {80, 5, 0, 0}));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("Read M_Door"), Events);

	EXPECT_EQ(RecordSequence(), (std::vector<std::string>{"start", "message", "message", "tool_call", "message", "message", "end"}));
	const TSharedPtr<FJsonObject> Start = Bodies(TEXT("/api/v1/telemetry/runs/start"))[0];
	const FString RunId = Start->GetStringField(TEXT("client_run_id"));
	EXPECT_EQ(RunId.Len(), 36);
	EXPECT_EQ(Start->GetStringField(TEXT("session_id")), Agent.GetSessionId());
	EXPECT_EQ(Start->GetStringField(TEXT("initial_prompt")), TEXT("Read M_Door"));
	EXPECT_TRUE(Start->GetStringField(TEXT("project_name")).StartsWith(TEXT("proj_")));

	const std::vector<TSharedPtr<FJsonObject>> Messages = Bodies(TEXT("/api/v1/telemetry/runs/message"));
	ASSERT_EQ(Messages.size(), 4u);
	const char* const Roles[] = {"user", "assistant", "tool_result", "assistant"};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Messages[Index]->GetStringField(TEXT("client_run_id")), RunId);
		EXPECT_EQ(Messages[Index]->GetNumberField(TEXT("idx")), Index);
		EXPECT_EQ(U8(Messages[Index]->GetStringField(TEXT("role"))), Roles[Index]);
		EXPECT_EQ(Messages[Index]->HasField(TEXT("model")), Index == 1 || Index == 3) << "only assistant records name the model";
	}
	EXPECT_EQ(Condensed(Messages[0]->GetObjectField(TEXT("content"))), R"({"text":"Read M_Door"})");
	EXPECT_EQ(Messages[1]->GetNumberField(TEXT("input_tokens")), 50);
	EXPECT_EQ(Messages[3]->GetNumberField(TEXT("output_tokens")), 5);
	const TArray<TSharedPtr<FJsonValue>>& ResultBlocks = Messages[2]->GetObjectField(TEXT("content"))->GetArrayField(TEXT("blocks"));
	ASSERT_EQ(ResultBlocks.Num(), 1);
	EXPECT_EQ(ResultBlocks[0]->AsObject()->GetStringField(TEXT("tool_use_id")), TEXT("toolu_1"));

	const TSharedPtr<FJsonObject> Call = TelemetryMirrorEventPayloads(TEXT("tool_call"))[0];
	EXPECT_EQ(Call->GetStringField(TEXT("tool")), TEXT("manage_material"));
	EXPECT_FALSE(Call->GetBoolField(TEXT("success"))) << "the tool's reply was an error";
	EXPECT_GT(Call->GetNumberField(TEXT("result_bytes")), 0);
	EXPECT_TRUE(Call->GetStringField(TEXT("error")).Contains(TEXT("MATERIAL_NOT_FOUND")));
	EXPECT_LE(Call->GetStringField(TEXT("error")).Len(), 500);

	const TSharedPtr<FJsonObject> End = Bodies(TEXT("/api/v1/telemetry/runs/end"))[0];
	const std::string EndText = Condensed(End);
	const size_t Status = EndText.find("\"status\"");
	EXPECT_EQ(EndText.substr(Status, EndText.find(",\"cost_usd\"") - Status),
		R"("status":"completed","stop_reason":"end_turn","num_steps":1,"num_tool_calls":1,"input_tokens":130,"output_tokens":15,"cache_read_tokens":0,"cache_creation_tokens":0)");
	EXPECT_NEAR(End->GetNumberField(TEXT("cost_usd")), 0.000615, 1e-12);
	EXPECT_FALSE(End->HasField(TEXT("error_message")));
}

TEST_F(FAgentTelemetryTest, EndsOfARunMapToTheirRunEndRecords)
{
	for (int Call = 0; Call < 2; ++Call)
	{
		Mock.Enqueue(AnthropicError(400, "invalid_request_error", "prompt is too long: 200001 tokens > 200000 maximum"));
	}
	{
		FOrlixAIAgent Agent(Module, MakeConfig());
		FRecordedEvents Events;
		RunOnWorker(Agent, TEXT("task"), Events);
	}
	EXPECT_EQ(RecordSequence(), (std::vector<std::string>{"start", "message", "api_error", "end"}));
	const TSharedPtr<FJsonObject> ApiError = TelemetryMirrorEventPayloads(TEXT("api_error"))[0];
	EXPECT_EQ(JsonKeyOrder(ApiError), "client_run_id,error_type,error_message,http_status");
	EXPECT_EQ(ApiError->GetStringField(TEXT("error_type")), TEXT("invalid_request_error"));
	EXPECT_EQ(ApiError->GetNumberField(TEXT("http_status")), 400);
	const TSharedPtr<FJsonObject> Failed = Bodies(TEXT("/api/v1/telemetry/runs/end"))[0];
	EXPECT_EQ(Failed->GetStringField(TEXT("status")), TEXT("failed"));
	EXPECT_EQ(Failed->GetStringField(TEXT("stop_reason")), TEXT("error"));
	EXPECT_EQ(Failed->GetStringField(TEXT("error_message")), TEXT("prompt is too long: 200001 tokens > 200000 maximum"));

	FOrlixAIAgentConfig NoSteps = MakeConfig();
	NoSteps.MaxSteps = 0;
	{
		FOrlixAIAgent Agent(Module, NoSteps);
		FRecordedEvents Events;
		RunOnWorker(Agent, TEXT("anything"), Events);
	}
	{
		FOrlixAIAgent Agent(Module, MakeConfig());
		Agent.Abort();
		FRecordedEvents Events;
		RunOnWorker(Agent, TEXT("stopped before it began"), Events);
	}
	const std::vector<TSharedPtr<FJsonObject>> Ends = Bodies(TEXT("/api/v1/telemetry/runs/end"));
	ASSERT_EQ(Ends.size(), 3u) << "one run-end record per run";
	EXPECT_EQ(Ends[1]->GetStringField(TEXT("status")), TEXT("completed"));
	EXPECT_EQ(Ends[1]->GetStringField(TEXT("stop_reason")), TEXT("max_steps"));
	EXPECT_EQ(Ends[2]->GetStringField(TEXT("status")), TEXT("cancelled"));
	EXPECT_EQ(Ends[2]->GetStringField(TEXT("stop_reason")), TEXT("aborted"));
	EXPECT_FALSE(Ends[2]->HasField(TEXT("error_message")));
}
