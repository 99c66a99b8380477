#include "OrlixAIAgent.h"
#include "OrlixAIAnthropicProvider.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
	// The agent's tool array: the last tool carries the agent's own cache marker, which goes out unchanged.
	const TCHAR* const TwoTools = TEXT(R"([
		{"name":"read_blueprint","description":"Reads a Blueprint","input_schema":{"type":"object","properties":{"blueprint_name":{"type":"string"}}}},
		{"name":"edit_graph","description":"Edits a graph","input_schema":{"type":"object"},"cache_control":{"type":"ephemeral"}}])");

	int32 CountCacheMarkers(const TSharedPtr<FJsonObject>& Body)
	{
		const TArray<TSharedPtr<FJsonValue>>* Messages = nullptr;
		int32 Count = 0;
		if (!Body->TryGetArrayField(TEXT("messages"), Messages))
		{
			return -1;
		}
		for (const TSharedPtr<FJsonValue>& Message : *Messages)
		{
			const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
			if (Message->AsObject().IsValid() && Message->AsObject()->TryGetArrayField(TEXT("content"), Content))
			{
				for (const TSharedPtr<FJsonValue>& Block : *Content)
				{
					Count += Block->Type == EJson::Object && Block->AsObject()->HasField(TEXT("cache_control")) ? 1 : 0;
				}
			}
		}
		return Count;
	}
}

TEST(AnthropicProviderTest, BuildsTheStreamingBodyForEachModelShape)
{
	struct FCase
	{
		const TCHAR* Model;
		EThinkingMode Mode;
		EEffortLevel Effort;
		const TCHAR* Messages;
		const TCHAR* ExpectedBody;
		bool bThinking;
		bool bEffort;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("claude-sonnet-4-6"), EThinkingMode::Adaptive, EEffortLevel::Medium,
			TEXT(R"([{"role":"user","content":"Read the graph"},{"role":"assistant","content":"Reading..."},{"role":"user","content":"Now wire the nodes"}])"),
			TEXT(R"({"model":"claude-sonnet-4-6","max_tokens":4096,"stream":true,"thinking":{"type":"adaptive"},"output_config":{"effort":"medium"},
				"system":[{"type":"text","text":"You are a helpful assistant.","cache_control":{"type":"ephemeral"}}],
				"tools":[{"name":"read_blueprint","description":"Reads a Blueprint","input_schema":{"type":"object","properties":{"blueprint_name":{"type":"string"}}}},
					{"name":"edit_graph","description":"Edits a graph","input_schema":{"type":"object"},"cache_control":{"type":"ephemeral"}}],
				"messages":[{"role":"user","content":"Read the graph"},{"role":"assistant","content":"Reading..."},
					{"role":"user","content":[{"type":"text","text":"Now wire the nodes","cache_control":{"type":"ephemeral"}}]}]})"),
			true, true, "string contents; only the last message is turned into a marked block"},
		{TEXT("claude-opus-4-7"), EThinkingMode::Disabled, EEffortLevel::XHigh,
			TEXT(R"([{"role":"user","content":[{"type":"text","text":"Hi","cache_control":{"type":"ephemeral"}},{"type":"image","source":{"type":"base64","media_type":"image/png","data":"iVBORw0K"}}]},
				{"role":"assistant","content":[{"type":"thinking","thinking":"t","signature":"s"},{"type":"tool_use","id":"toolu_1","name":"read_blueprint","input":{"blueprint_name":"BP_A"}}]},
				{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_1","content":"ok","is_error":true}]}])"),
			TEXT(R"({"model":"claude-opus-4-7","max_tokens":4096,"stream":true,"output_config":{"effort":"xhigh"},
				"system":[{"type":"text","text":"You are a helpful assistant.","cache_control":{"type":"ephemeral"}}],
				"tools":[{"name":"read_blueprint","description":"Reads a Blueprint","input_schema":{"type":"object","properties":{"blueprint_name":{"type":"string"}}}},
					{"name":"edit_graph","description":"Edits a graph","input_schema":{"type":"object"},"cache_control":{"type":"ephemeral"}}],
				"messages":[{"role":"user","content":[{"type":"text","text":"Hi"},{"type":"image","source":{"type":"base64","media_type":"image/png","data":"iVBORw0K"}}]},
					{"role":"assistant","content":[{"type":"thinking","thinking":"t","signature":"s"},{"type":"tool_use","id":"toolu_1","name":"read_blueprint","input":{"blueprint_name":"BP_A"}}]},
					{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_1","content":"ok","is_error":true,"cache_control":{"type":"ephemeral"}}]}]})"),
			false, true, "an old marker moves to the newest block; images, thinking and is_error go out unchanged"},
		{TEXT("claude-3-5-haiku-20241022"), EThinkingMode::Enabled, EEffortLevel::Max,
			TEXT(R"([{"role":"user","content":"Hello"},{"role":"system","content":"Prefer short answers."}])"),
			TEXT(R"({"model":"claude-3-5-haiku-20241022","max_tokens":4096,"stream":true,"temperature":1,
				"system":[{"type":"text","text":"You are a helpful assistant.","cache_control":{"type":"ephemeral"}}],
				"tools":[{"name":"read_blueprint","description":"Reads a Blueprint","input_schema":{"type":"object","properties":{"blueprint_name":{"type":"string"}}}},
					{"name":"edit_graph","description":"Edits a graph","input_schema":{"type":"object"},"cache_control":{"type":"ephemeral"}}],
				"messages":[{"role":"user","content":"Hello"},
					{"role":"system","content":[{"type":"text","text":"Prefer short answers.","cache_control":{"type":"ephemeral"}}]}]})"),
			false, false, "a system message inside the conversation stays in place"},
	};
	const FAnthropicProvider Provider;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FOrlixAIAgentConfig Config;
		Config.Model = Case.Model;
		Config.ThinkingMode = Case.Mode;
		Config.EffortLevel = Case.Effort;
		const TArray<TSharedPtr<FJsonValue>> Messages = ParseJsonArray(Case.Messages);
		FLLMRequestShape Shape;
		const TSharedPtr<FJsonObject> Body = Provider.BuildRequestBody(Config, Messages, ParseJsonArray(TwoTools), TEXT("You are a helpful assistant."), Shape);
		EXPECT_EQ(ToJson(Body), NormalizedJson(Case.ExpectedBody));
		EXPECT_EQ(Shape.bThinkingEnabled, Case.bThinking);
		EXPECT_EQ(Shape.bEffortEnabled, Case.bEffort);
		EXPECT_EQ(CountCacheMarkers(Body), 1);
	}
}

TEST(AnthropicProviderTest, KeepsExactlyOneConversationMarkerAcrossBuilds)
{
	const FAnthropicProvider Provider;
	const FOrlixAIAgentConfig Config;
	TArray<TSharedPtr<FJsonValue>> Messages = ParseJsonArray(TEXT(R"([
		{"role":"user","content":[{"type":"text","text":"First"}]},
		{"role":"assistant","content":[{"type":"text","text":"Second"}]},
		{"role":"user","content":[{"type":"text","text":"Third"}]}])"));
	FLLMRequestShape Shape;
	EXPECT_EQ(CountCacheMarkers(Provider.BuildRequestBody(Config, Messages, {}, TEXT(""), Shape)), 1);

	Messages.Add(ParseJsonArray(TEXT(R"([{"role":"assistant","content":[{"type":"text","text":"Fourth"}]}])"))[0]);
	const TSharedPtr<FJsonObject> Body = Provider.BuildRequestBody(Config, Messages, {}, TEXT(""), Shape);
	EXPECT_EQ(CountCacheMarkers(Body), 1);
	EXPECT_TRUE(Messages.Last()->AsObject()->GetArrayField(TEXT("content"))[0]->AsObject()->HasField(TEXT("cache_control")))
		<< "the marker is set on the caller's own message object";
	EXPECT_EQ(ToJson(Body->GetArrayField(TEXT("system"))[0]->AsObject()), R"({"type":"text","text":"","cache_control":{"type":"ephemeral"}})");
	EXPECT_EQ(Body->GetArrayField(TEXT("tools")).Num(), 0);
}

TEST(AnthropicProviderTest, LeavesUnmarkableLastMessagesUnmarked)
{
	struct FCase
	{
		const TCHAR* Messages;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT(R"([{"role":"user","content":[{"type":"text","text":"A","cache_control":{"type":"ephemeral"}}]},{"role":"assistant","content":[]}])"),
			"empty content array"},
		{TEXT(R"([{"role":"user","content":[{"type":"text","text":"A","cache_control":{"type":"ephemeral"}}]},{"role":"assistant","content":[{"type":"text","text":"B"},"loose"]}])"),
			"last block is not an object"},
		{TEXT(R"([{"role":"user","content":[{"type":"text","text":"A","cache_control":{"type":"ephemeral"}}]},"not a message"])"),
			"last message is not an object"},
		{TEXT(R"([])"), "empty conversation"},
	};
	const FAnthropicProvider Provider;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLLMRequestShape Shape;
		EXPECT_EQ(CountCacheMarkers(Provider.BuildRequestBody(FOrlixAIAgentConfig(), ParseJsonArray(Case.Messages), {}, TEXT("S"), Shape)), 0);
	}
}

TEST(AnthropicProviderTest, EndpointAndHeadersCarryTheAnthropicKeyAndBetas)
{
	const FAnthropicProvider Provider;
	FOrlixAIAgentConfig Config;
	Config.AnthropicBaseUrl = TEXT("http://127.0.0.1:9100");
	Config.AnthropicApiKey = TEXT("sk-ant-test");
	Config.OpenAIApiKey = TEXT("sk-openai");
	EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "http://127.0.0.1:9100/v1/messages");

	struct FCase
	{
		const TCHAR* Model;
		bool bThinking;
		bool bEffort;
		std::vector<std::string> Expected;
	};
	const FCase Cases[] = {
		{TEXT("claude-opus-4-6"), true, true,
			{"x-api-key: sk-ant-test", "anthropic-version: 2023-06-01", "anthropic-beta: interleaved-thinking-2025-05-14,effort-2025-11-24"}},
		{TEXT("claude-opus-4-8"), true, true, {"x-api-key: sk-ant-test", "anthropic-version: 2023-06-01"}},
		{TEXT("claude-opus-4-6"), false, false, {"x-api-key: sk-ant-test", "anthropic-version: 2023-06-01"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Model));
		Config.Model = Case.Model;
		FLLMRequestShape Shape;
		Shape.bThinkingEnabled = Case.bThinking;
		Shape.bEffortEnabled = Case.bEffort;
		std::vector<std::string> Lines;
		for (const FString& Line : Provider.GetExtraCurlHeaders(Config, Shape))
		{
			Lines.push_back(U8(Line));
		}
		EXPECT_EQ(Lines, Case.Expected);
	}
	EXPECT_EQ(U8(Provider.GetName()), "anthropic");
	EXPECT_EQ(Provider.CacheTtlSeconds(), 300);
}

TEST(AnthropicProviderTest, ErrorBodyFillsTypeMessageAndResponse)
{
	const FAnthropicProvider Provider;
	FAnthropicCallOutcome Outcome;
	Outcome.HttpStatus = 529;
	const TSharedPtr<FJsonObject> Body = ParseJsonObject(TEXT(R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})"));
	Provider.ParseErrorBody(Body, Outcome);
	EXPECT_EQ(U8(Outcome.ErrorType), "overloaded_error");
	EXPECT_EQ(U8(Outcome.ErrorMessage), "Overloaded");
	EXPECT_EQ(Outcome.Response, Body);
	EXPECT_EQ(Outcome.Result, EAnthropicCallResult::FatalError);
	EXPECT_EQ(Outcome.HttpStatus, 529);
	EXPECT_EQ(FOrlixAIAgent::ClassifyCallOutcome(0, Outcome.HttpStatus, Outcome.ErrorType, Outcome.ErrorMessage, false), EAnthropicCallResult::RetryableError);

	FAnthropicCallOutcome Partial;
	Partial.ErrorType = TEXT("kept");
	const TSharedPtr<FJsonObject> NoError = ParseJsonObject(TEXT(R"({"detail":"Bad gateway"})"));
	Provider.ParseErrorBody(NoError, Partial);
	EXPECT_EQ(U8(Partial.ErrorType), "kept");
	EXPECT_EQ(Partial.Response, NoError);

	FAnthropicCallOutcome Untouched;
	Provider.ParseErrorBody(nullptr, Untouched);
	EXPECT_FALSE(Untouched.Response.IsValid());
}

// A tool call's input is parsed when it is first read. Text that is not one object, or nests deeper than 64 levels
// (the engine's reader has no limit), reads as an empty object; the reply's blocks go on to other threads (telemetry
// is written on the game thread), so readers that start at once all get the one object.
TEST(AnthropicProviderTest, ToolInputReadsAsItsObjectOnceWhicheverThreadReadsFirst)
{
	const FString Braces = TEXT(R"({"t3d":")") + FString::ChrN(100, TEXT('{')) + TEXT(R"(\"[\\"})");
	struct FInputCase
	{
		FString Text;
		std::string Expected;
		const char* Why;
	};
	const FInputCase Cases[] = {
		{TEXT(R"({"blueprint_name":"BP_A","ids":[1,2]})"), R"({"blueprint_name":"BP_A","ids":[1,2]})", "a whole object"},
		{NestedJson(64), U8(NestedJson(64)), "objects and arrays 64 levels deep"},
		{Braces, U8(Braces), "brackets, quotes and escapes inside a string"},
		{NestedJson(65), "{}", "65 levels"},
		{TEXT(""), "{}", "a call without input deltas"},
		{TEXT(R"({"blueprint_name":"BP_)"), "{}", "text cut short"},
		{TEXT("[1]"), "{}", "an array"},
		{TEXT(R"({"note":"door \u2014 open — now"})"), "{\"note\":\"door \u2014 open \u2014 now\"}", "text beyond ASCII, kept in UTF-8"},
		{TEXT(R"({"note":"门 🚪"})"), "{\"note\":\"\u95e8 \U0001f6aa\"}", "Chinese and a pair of surrogates, kept in UTF-16"},
	};
	constexpr int32 ReaderCount = 4;
	for (const FInputCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FAnthropicStreamState State;
		State.CurrentBlockType = TEXT("tool_use");
		State.CurrentToolId = TEXT("toolu_1");
		State.CurrentToolName = TEXT("read_blueprint");
		State.CurrentToolInputJson = Case.Text;
		State.FinalizeCurrentBlock();
		ASSERT_EQ(State.ContentBlocks.Num(), 1);
		const TSharedPtr<FJsonValue> Input = State.ContentBlocks[0]->AsObject()->TryGetField(TEXT("input"));
		ASSERT_TRUE(Input.IsValid());

		const FJsonObject* Read[ReaderCount] = {};
		std::atomic<int32> NotStarted{ReaderCount};
		std::vector<std::thread> Readers;
		for (int32 Index = 0; Index < ReaderCount; ++Index)
		{
			Readers.emplace_back([&, Index]() {
				// All start together, so that first reads meet.
				--NotStarted;
				while (NotStarted.load() > 0)
				{
				}
				Read[Index] = Input->AsObject().Get();
			});
		}
		for (std::thread& Reader : Readers)
		{
			Reader.join();
		}
		for (int32 Index = 0; Index < ReaderCount; ++Index)
		{
			ASSERT_NE(Read[Index], nullptr);
			EXPECT_EQ(Read[Index], Read[0]);
		}
		EXPECT_EQ(ToJson(Input->AsObject()), Case.Expected);
	}
}
