#include "OrlixAIAgent.h"
#include "OrlixAIMinimaxProvider.h"
#include "ProviderTestUtils.h"
#include "ScopedEnvironmentVariable.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

TEST(MinimaxProviderTest, BuildsAnthropicShapedBodiesWithAPlainSystemPrompt)
{
	struct FCase
	{
		const TCHAR* Model;
		EThinkingMode Mode;
		bool bFastMode;
		const char* ExpectedHead;
		bool bThinking;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("MiniMax-M3"), EThinkingMode::Adaptive, false, R"("model":"MiniMax-M3","max_tokens":4096,"stream":true,"thinking":{"type":"adaptive"})", true,
			"M3 thinks adaptively, without display or effort"},
		{TEXT("MiniMax-M3"), EThinkingMode::Enabled, true, R"("model":"MiniMax-M3","max_tokens":4096,"stream":true,"thinking":{"type":"adaptive"})", true,
			"a budget is sent as adaptive thinking; fast mode leaves M3 unchanged"},
		{TEXT("MiniMax-M3"), EThinkingMode::Disabled, false, R"("model":"MiniMax-M3","max_tokens":4096,"stream":true,"temperature":0.5)", false,
			"no thinking: temperature"},
		{TEXT("MiniMax-M2.7"), EThinkingMode::Adaptive, false, R"("model":"MiniMax-M2.7","max_tokens":4096,"stream":true,"temperature":0.5)", false,
			"M2.7 never thinks"},
		{TEXT("MiniMax-M2.7"), EThinkingMode::Adaptive, true, R"("model":"MiniMax-M2.7-highspeed","max_tokens":4096,"stream":true,"temperature":0.5)", false,
			"fast mode picks the highspeed model"},
		{TEXT("minimax-m2.7"), EThinkingMode::Disabled, true, R"("model":"MiniMax-M2.7-highspeed","max_tokens":4096,"stream":true,"temperature":0.5)", false,
			"the whole id is compared without case"},
		{TEXT("MiniMax-M2.7-highspeed"), EThinkingMode::Disabled, true, R"("model":"MiniMax-M2.7-highspeed","max_tokens":4096,"stream":true,"temperature":0.5)", false,
			"only the exact M2.7 id is swapped"},
	};
	const TCHAR* const Tools = TEXT(R"([{"name":"read_blueprint","input_schema":{"type":"object"},"cache_control":{"type":"ephemeral"}}])");
	const TCHAR* const Messages = TEXT(R"([{"role":"user","content":"Hi"},{"role":"assistant","content":[{"type":"thinking","thinking":"t","signature":"s"},{"type":"text","text":"Hello"}]}])");
	const FMinimaxProvider Provider;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FOrlixAIAgentConfig Config;
		Config.Model = Case.Model;
		Config.ThinkingMode = Case.Mode;
		Config.bFastMode = Case.bFastMode;
		Config.Temperature = 0.5f;
		Config.EffortLevel = EEffortLevel::Max;
		FLLMRequestShape Shape;
		Shape.bEffortEnabled = true;
		const TSharedPtr<FJsonObject> Body = Provider.BuildRequestBody(Config, ParseJsonArray(Messages), ParseJsonArray(Tools), TEXT("System prompt."), Shape);
		const std::string Expected = std::string("{") + Case.ExpectedHead + R"(,"system":"System prompt.","tools":)" + U8(Tools) + R"(,"messages":)" + U8(Messages) + "}";
		EXPECT_EQ(ToJson(Body), NormalizedJson(UTF8_TO_TCHAR(Expected.c_str())));
		EXPECT_EQ(Shape.bThinkingEnabled, Case.bThinking);
		EXPECT_FALSE(Shape.bEffortEnabled);
	}
}

TEST(MinimaxProviderTest, EndpointAndHeaderUseOnlyTheMinimaxKey)
{
	const FMinimaxProvider Provider;
	FOrlixAIAgentConfig Config;
	Config.Model = TEXT("MiniMax-M3");
	Config.AnthropicApiKey = TEXT("sk-ant");
	Config.OpenAIApiKey = TEXT("sk-openai");
	Config.MinimaxApiKey = TEXT("mm-key");
	{
		FScopedEnvironmentVariable Unset(TEXT("MINIMAX_BASE_URL"), nullptr);
		EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "https://api.minimax.io/anthropic/v1/messages");
	}
	{
		FScopedEnvironmentVariable Empty(TEXT("MINIMAX_BASE_URL"), TEXT(""));
		EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "https://api.minimax.io/anthropic/v1/messages");
	}
	{
		FScopedEnvironmentVariable Slash(TEXT("MINIMAX_BASE_URL"), TEXT("http://127.0.0.1:9300/anthropic/"));
		EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "http://127.0.0.1:9300/anthropic/v1/messages");
	}
	{
		FScopedEnvironmentVariable TwoSlashes(TEXT("MINIMAX_BASE_URL"), TEXT("http://127.0.0.1:9300//"));
		EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "http://127.0.0.1:9300//v1/messages") << "only one slash is removed";
	}
	const TArray<FString> Headers = Provider.GetExtraCurlHeaders(Config, FLLMRequestShape{true, true});
	ASSERT_EQ(Headers.Num(), 1);
	EXPECT_EQ(U8(Headers[0]), "Authorization: Bearer mm-key");
	Config.MinimaxApiKey.Empty();
	EXPECT_EQ(U8(Provider.GetExtraCurlHeaders(Config, FLLMRequestShape())[0]), "Authorization: Bearer ");
	EXPECT_EQ(U8(Provider.GetName()), "minimax");
	EXPECT_EQ(Provider.CacheTtlSeconds(), 300);
}

TEST(MinimaxProviderTest, ErrorBodyPrefersTheCodeOverTheType)
{
	struct FCase
	{
		const TCHAR* Body;
		const char* ExpectedType;
		const char* ExpectedMessage;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT(R"j({"type":"error","error":{"type":"rate_limit_error","code":"1002","message":"rate limit exceeded(RPM)"}})j"), "1002", "rate limit exceeded(RPM)",
			"code replaces type"},
		{TEXT(R"({"error":{"type":"authentication_error","message":"invalid api key"}})"), "authentication_error", "invalid api key", "type alone"},
		{TEXT(R"({"error":{"type":"api_error","code":2013,"message":"invalid params"}})"), "2013", "invalid params", "a numeric code is kept as its digits"},
		{TEXT(R"({"base_resp":{"status_code":1004,"status_msg":"login fail"}})"), "preset", "preset", "no error object"},
	};
	const FMinimaxProvider Provider;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FAnthropicCallOutcome Outcome;
		Outcome.ErrorType = TEXT("preset");
		Outcome.ErrorMessage = TEXT("preset");
		const TSharedPtr<FJsonObject> Body = ParseJsonObject(Case.Body);
		Provider.ParseErrorBody(Body, Outcome);
		EXPECT_EQ(U8(Outcome.ErrorType), Case.ExpectedType);
		EXPECT_EQ(U8(Outcome.ErrorMessage), Case.ExpectedMessage);
		EXPECT_EQ(Outcome.Response, Body);
	}
}
