#include "LogCapture.h"
#include "OrlixAIAgent.h"
#include "OrlixAILog.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	struct FShapeCase
	{
		const TCHAR* Model;
		EThinkingMode Mode;
		EEffortLevel Effort;
		int32 MaxTokens;
		float Temperature;
		const TCHAR* ExpectedMembers;
		const char* ExpectedBetas;
		const char* Why;
	};

	FOrlixAIAgentConfig MakeConfig(const FShapeCase& Case)
	{
		FOrlixAIAgentConfig Config;
		Config.Model = Case.Model;
		Config.ThinkingMode = Case.Mode;
		Config.EffortLevel = Case.Effort;
		Config.MaxTokens = Case.MaxTokens;
		Config.Temperature = Case.Temperature;
		return Config;
	}
}

TEST(RequestShapingTest, AddsThinkingTemperatureAndEffortByModelFamilyAndMode)
{
	using enum EThinkingMode;
	using enum EEffortLevel;
	const FShapeCase Cases[] = {
		{TEXT("claude-3-opus-20240229"), Adaptive, Medium, 4096, 1.0f, TEXT(R"({"temperature":1})"), "", "Claude 3 never thinks"},
		{TEXT("claude-3-5-sonnet-20241022"), Enabled, High, 4096, 0.5f, TEXT(R"({"temperature":0.5})"), "", "Claude 3 never thinks"},
		{TEXT("claude-sonnet-4-20250514"), Disabled, Medium, 4096, 0.5f, TEXT(R"({"temperature":0.5})"), "", "older Claude 4 without thinking"},
		{TEXT("claude-sonnet-4-20250514"), Adaptive, Medium, 16384, 1.0f, TEXT(R"({"thinking":{"type":"enabled","budget_tokens":10000}})"),
			"interleaved-thinking-2025-05-14", "adaptive is not supported there, so a budget instead"},
		{TEXT("claude-haiku-4-5-20251001"), Enabled, Medium, 16384, 1.0f, TEXT(R"({"thinking":{"type":"enabled","budget_tokens":10000}})"),
			"interleaved-thinking-2025-05-14", "budget within the output limit"},
		{TEXT("claude-opus-4-6"), Enabled, Medium, 4096, 1.0f,
			TEXT(R"({"thinking":{"type":"enabled","budget_tokens":4095},"output_config":{"effort":"medium"}})"),
			"interleaved-thinking-2025-05-14,effort-2025-11-24", "budget clamped below the output limit, no temperature"},
		{TEXT("claude-opus-4-6"), Adaptive, Max, 16384, 1.0f, TEXT(R"({"thinking":{"type":"adaptive"},"output_config":{"effort":"high"}})"),
			"interleaved-thinking-2025-05-14,effort-2025-11-24", "adaptive without display; max capped to high"},
		{TEXT("claude-opus-4-6"), Disabled, XHigh, 4096, 0.5f, TEXT(R"({"temperature":0.5,"output_config":{"effort":"high"}})"),
			"effort-2025-11-24", "temperature when not thinking; xhigh capped"},
		{TEXT("claude-sonnet-4-6"), Disabled, XHigh, 4096, 0.5f, TEXT(R"({"temperature":0.5,"output_config":{"effort":"high"}})"),
			"effort-2025-11-24", "Sonnet 4.6 caps xhigh too"},
		{TEXT("claude-opus-4-7"), Disabled, XHigh, 4096, 1.0f, TEXT(R"({"output_config":{"effort":"xhigh"}})"), "",
			"no sampling parameters and no thinking"},
		{TEXT("claude-opus-4-7"), Enabled, Medium, 16384, 1.0f,
			TEXT(R"({"thinking":{"type":"adaptive","display":"summarized"},"output_config":{"effort":"medium"}})"), "",
			"budget falls back to summarized adaptive thinking"},
		{TEXT("CLAUDE-OPUS-4-7"), Adaptive, Max, 16384, 1.0f,
			TEXT(R"({"thinking":{"type":"adaptive","display":"summarized"},"output_config":{"effort":"max"}})"), "", "matching ignores case"},
		{TEXT("claude-opus-4-8"), Adaptive, Max, 16384, 1.0f,
			TEXT(R"({"thinking":{"type":"adaptive","display":"summarized"},"output_config":{"effort":"max"}})"), "", "Opus 4.8 keeps max"},
		{TEXT("claude-mythos-5"), Disabled, Max, 4096, 1.0f,
			TEXT(R"({"thinking":{"type":"adaptive","display":"summarized"},"output_config":{"effort":"max"}})"), "", "Mythos always thinks"},
		{TEXT("MiniMax-M3"), Enabled, Medium, 16384, 1.0f, TEXT(R"({"thinking":{"type":"adaptive"}})"), "",
			"MiniMax M3 thinks adaptively without display, no effort"},
		{TEXT("minimax-m3"), Adaptive, XHigh, 16384, 1.0f, TEXT(R"({"thinking":{"type":"adaptive"}})"), "", "lower-case MiniMax id"},
		{TEXT("MiniMax-M3"), Disabled, Medium, 4096, 0.5f, TEXT(R"({"temperature":0.5})"), "", "MiniMax M3 without thinking"},
		{TEXT("MiniMax-M2.7"), Adaptive, High, 16384, 1.0f, TEXT(R"({"temperature":1})"), "", "MiniMax M2.7 never thinks"},
		{TEXT("some-future-model"), Enabled, Medium, 4096, 1.0f, TEXT(R"({"thinking":{"type":"enabled","budget_tokens":4095}})"),
			"interleaved-thinking-2025-05-14", "unknown ids are shaped as older Claude 4"},
	};
	for (const FShapeCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		SCOPED_TRACE(U8(Case.Model));
		const FOrlixAIAgentConfig Config = MakeConfig(Case);
		TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
		bool bThinking = true;
		bool bEffort = true;
		FOrlixAIAgent::ApplyModelRequestShape(Body, Config, bThinking, bEffort);
		EXPECT_EQ(ToJson(Body), NormalizedJson(Case.ExpectedMembers));
		EXPECT_EQ(bThinking, Body->HasField(TEXT("thinking")));
		EXPECT_EQ(bEffort, Body->HasField(TEXT("output_config")));
		EXPECT_EQ(U8(FOrlixAIAgent::BuildAnthropicBetaHeader(Config, bThinking, bEffort)), Case.ExpectedBetas);
	}
}

TEST(RequestShapingTest, FallbacksAreLoggedAtVerbose)
{
	const ELogVerbosity::Type Previous = LogOrlixAIAgent.GetVerbosity();
	LogOrlixAIAgent.SetVerbosity(ELogVerbosity::Verbose);
	FLogCapture Log;
	FOrlixAIAgentConfig Config;
	bool bThinking = false;
	bool bEffort = false;

	Config.Model = TEXT("claude-opus-4-7");
	Config.ThinkingMode = EThinkingMode::Enabled;
	Config.EffortLevel = EEffortLevel::Max;
	TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	FOrlixAIAgent::ApplyModelRequestShape(Body, Config, bThinking, bEffort);
	Config.Model = TEXT("claude-sonnet-4-6");
	FOrlixAIAgent::ApplyModelRequestShape(Body, Config, bThinking, bEffort);
	LogOrlixAIAgent.SetVerbosity(Previous);

	EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, TEXT("Model 'claude-opus-4-7' does not support extended thinking; falling back to adaptive thinking")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, TEXT("Model 'claude-sonnet-4-6' does not support effort level 'max'; downgrading to 'high'")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Verbose), 2);
}

TEST(RequestShapingTest, SystemMessageHasRoleAndContentOnly)
{
	const TSharedPtr<FJsonValue> Message = FOrlixAIAgent::MakeSystemMessage(TEXT("Always include type annotations."));
	ASSERT_TRUE(Message.IsValid());
	EXPECT_EQ(ToJson(Message->AsObject()), R"({"role":"system","content":"Always include type annotations."})");
}

TEST(RequestShapingTest, CostPricesOpenAICachedTokensOnce)
{
	struct FCase
	{
		const TCHAR* Model;
		bool bFast;
		int64 Input;
		int64 Output;
		int64 CacheRead;
		int64 CacheWrite;
		double ExpectedUsd;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("claude-sonnet-4-6"), false, 10000, 1000, 5000, 2000, 0.054, "Anthropic input excludes cached tokens"},
		{TEXT("claude-opus-4-6"), true, 1000000, 0, 0, 0, 30.0, "fast prices"},
		{TEXT("gpt-5.5"), false, 1000000, 0, 200000, 0, 0.8 * 5.0 + 0.2 * 0.5, "OpenAI input includes the cached part"},
		{TEXT("gpt-5.4-codex"), false, 100, 0, 500, 0, 500 * 0.25 / 1e6, "more cached than input counts no uncached input"},
		{TEXT("MiniMax-M2.7"), false, 1000000, 1000000, 1000000, 1000000, 0.3 + 1.2 + 0.06 + 0.375, "MiniMax counts like Anthropic"},
		{TEXT("claude-haiku-4-5"), false, -5, -1, 0, 0, 0.0, "negative totals count as 0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_NEAR(FOrlixAIAgent::ComputeCostUsd(Case.Model, Case.bFast, Case.Input, Case.Output, Case.CacheRead, Case.CacheWrite), Case.ExpectedUsd, 1e-9);
	}
}

TEST(RequestShapingTest, ClassifiesCallOutcomesInRuleOrder)
{
	using enum EAnthropicCallResult;
	struct FCase
	{
		int32 CurlExit;
		int32 Status;
		const TCHAR* Type;
		const TCHAR* Message;
		bool bAborted;
		EAnthropicCallResult Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{0, 529, TEXT("overloaded_error"), TEXT("Overloaded"), true, FatalError, "an abort wins over everything"},
		{0, 400, TEXT("invalid_request_error"), TEXT("Prompt is too long: 210000 tokens > 200000 maximum"), false, PromptTooLong, "prompt too long"},
		{0, 400, TEXT("Invalid_Request_Error"), TEXT("input length and `max_tokens` exceed context limit: 190000 + 16384 > 200000"), false,
			MaxTokensOverflow, "Anthropic context overflow"},
		{0, 429, TEXT("insufficient_quota"), TEXT("You exceeded your current quota"), false, FatalError, "spent quota is fatal despite 429"},
		{0, 400, TEXT("context_length_exceeded"), TEXT("Too long"), false, MaxTokensOverflow, "OpenAI context overflow by code"},
		{0, 400, TEXT("invalid_request_error"), TEXT("This model's Maximum Context Length is 128000 tokens."), false, MaxTokensOverflow,
			"OpenAI context overflow by message"},
		{7, 0, TEXT(""), TEXT(""), false, NetworkUnreachable, "connection refused"},
		{6, 0, TEXT(""), TEXT(""), false, NetworkUnreachable, "host not resolved"},
		{28, 0, TEXT(""), TEXT(""), false, RetryableError, "timeout without status"},
		{0, 529, TEXT("overloaded_error"), TEXT("Overloaded"), false, RetryableError, "server side"},
		{0, 500, TEXT("api_error"), TEXT(""), false, RetryableError, "server side"},
		{0, 408, TEXT(""), TEXT(""), false, RetryableError, "request timeout"},
		{0, 409, TEXT(""), TEXT(""), false, RetryableError, "conflict"},
		{0, 429, TEXT("rate_limit_exceeded"), TEXT("Rate limit reached; check your quota"), false, RetryableError, "rate limit"},
		{0, 401, TEXT("authentication_error"), TEXT("invalid x-api-key"), false, FatalError, "bad key"},
		{0, 400, TEXT("invalid_request_error"), TEXT("tools.0: bad schema"), false, FatalError, "bad request"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FOrlixAIAgent::ClassifyCallOutcome(Case.CurlExit, Case.Status, Case.Type, Case.Message, Case.bAborted), Case.Expected);
	}
}
