#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIMinimaxProvider.h"
#include "OrlixAIOpenAIProvider.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

TEST(ProviderRoutingTest, ModelIdsChooseTheirProvider)
{
	struct FCase
	{
		const TCHAR* ModelId;
		const char* ExpectedProvider;
		bool bCodex;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("gpt-5"), "openai", false, "GPT prefix"},
		{TEXT("GPT-5.4"), "openai", false, "case does not matter"},
		{TEXT("gpt-4o"), "openai", false, "GPT prefix"},
		{TEXT("gpt5-mini"), "openai", false, "gpt5 prefix"},
		{TEXT("o4-mini"), "openai", false, "o4 prefix"},
		{TEXT("o3"), "openai", false, "o3 prefix"},
		{TEXT("codex-mini"), "openai", true, "codex prefix"},
		{TEXT("gpt-5.4-codex"), "openai", true, "Codex id through the OpenAI provider"},
		{TEXT("o1-preview"), "anthropic", false, "o1 is not routed to OpenAI"},
		{TEXT("gpt4"), "anthropic", false, "gpt followed by neither a hyphen nor 5"},
		{TEXT("claude-sonnet-4-6"), "anthropic", false, "Claude"},
		{TEXT("claude-opus-4-8"), "anthropic", false, "Claude"},
		{TEXT(""), "anthropic", false, "the empty id gets the default provider"},
		{TEXT("MiniMax-M3"), "minimax", false, "MiniMax"},
		{TEXT("minimax-m2.7"), "minimax", false, "MiniMax in lower case"},
		{TEXT("minimax"), "anthropic", false, "no hyphen, no MiniMax"},
		{TEXT("my-codex-model"), "anthropic", true, "a Codex id needs an OpenAI prefix to reach the OpenAI provider"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TUniquePtr<ILLMProvider> Provider = MakeProviderForModel(Case.ModelId);
		ASSERT_TRUE(Provider.IsValid());
		EXPECT_EQ(U8(Provider->GetName()), Case.ExpectedProvider);
		EXPECT_EQ(IsOpenAIModel(Case.ModelId), std::string(Case.ExpectedProvider) == "openai");
		EXPECT_EQ(IsMinimaxModel(Case.ModelId), std::string(Case.ExpectedProvider) == "minimax");
		EXPECT_EQ(IsCodexModelId(Case.ModelId), Case.bCodex);
		EXPECT_EQ(Provider->CacheTtlSeconds(), 300);
	}
}

TEST(ProviderRoutingTest, EveryCallGetsAFreshStreamState)
{
	for (const TCHAR* ModelId : {TEXT("claude-sonnet-4-6"), TEXT("gpt-5"), TEXT("MiniMax-M3")})
	{
		SCOPED_TRACE(U8(ModelId));
		const TUniquePtr<ILLMProvider> Provider = MakeProviderForModel(ModelId);
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> First = Provider->CreateStreamState();
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> Second = Provider->CreateStreamState();
		ASSERT_TRUE(First.IsValid() && Second.IsValid());
		EXPECT_NE(First, Second);
		EXPECT_FALSE(First->OnThinkingComplete.IsSet() || First->OnThinkingDelta.IsSet());
		FString Delta;
		First->ProcessEvent(TEXT("content_block_delta"), ParseJsonObject(TEXT(R"({"delta":{"type":"text_delta","text":"x"}})")), Delta);
		First->ProcessEvent(TEXT("response.output_text.delta"), ParseJsonObject(TEXT(R"({"delta":"x"})")), Delta);
		First->ProcessEvent(TEXT("response.output_text.done"), ParseJsonObject(TEXT("{}")), Delta);
		EXPECT_EQ(ToJson(Second->BuildResponseJson()).find("\"x\""), std::string::npos);
	}
}

TEST(ProviderRoutingTest, HeaderLinesWithBreaksNulOrQuotesAreRefused)
{
	struct FCase
	{
		FString Line;
		bool bValid;
		const char* Why;
	};
	const TCHAR NulValue[] = {'x', '-', 'a', 'p', 'i', '-', 'k', 'e', 'y', ':', ' ', 'a', '\0', 'b'};
	const FCase Cases[] = {
		{TEXT("x-api-key: sk-ant-api03-AbC_123-xyz"), true, "an ordinary key"},
		{TEXT("Authorization: Bearer "), true, "an empty key"},
		{TEXT("Authorization: Bearer sk\r\nX-Injected: 1"), false, "CR LF would start another header"},
		{TEXT("OpenAI-Organization: org\n"), false, "a trailing line feed"},
		{TEXT("OpenAI-Project: proj\" -o /tmp/x \""), false, "a quote would end the curl argument"},
		{FString(UE_ARRAY_COUNT(NulValue), NulValue), false, "a NUL would cut the value"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Error = TEXT("untouched");
		EXPECT_EQ(ValidateCurlHeaderLines({TEXT("anthropic-version: 2023-06-01"), Case.Line}, Error), Case.bValid);
		if (Case.bValid)
		{
			EXPECT_EQ(U8(Error), "untouched");
		}
		else
		{
			const FString Name = Case.Line.Left(Case.Line.Find(TEXT(":")));
			EXPECT_TRUE(Error.StartsWith(FString::Printf(TEXT("The value of the %s header contains a line break, NUL or quote character"), *Name),
				ESearchCase::CaseSensitive)) << U8(Error);
			EXPECT_FALSE(Error.Contains(TEXT("sk"), ESearchCase::CaseSensitive) || Error.Contains(TEXT("proj"), ESearchCase::CaseSensitive))
				<< "the message never quotes the value";
		}
	}
}
