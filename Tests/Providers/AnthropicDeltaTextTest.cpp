#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIMinimaxProvider.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	const FAnthropicProvider AnthropicProvider;
	const FMinimaxProvider MinimaxProvider;

	/** A provider's stream state that reads every event from its parsed data, never from its text. */
	class FParsedDataOnlyState : public ILLMStreamState
	{
	public:
		explicit FParsedDataOnlyState(const ILLMProvider& Provider)
			: Inner(Provider.CreateStreamState())
		{
			Inner->OnThinkingDelta = [this](const FString& Fragment) { OnThinkingDelta(Fragment); };
			Inner->OnThinkingComplete = [this](const FString& Thinking) { OnThinkingComplete(Thinking); };
		}

		virtual bool ProcessEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Data, FString& OutTextDelta) override
		{
			return Inner->ProcessEvent(EventType, Data, OutTextDelta);
		}
		virtual TSharedPtr<FJsonObject> BuildResponseJson() const override { return Inner->BuildResponseJson(); }
		virtual bool HasStreamError(FString& OutMessage, FString& OutCode) const override { return Inner->HasStreamError(OutMessage, OutCode); }

	private:
		TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> Inner;
	};

	/** Everything a replay hands out and builds, as one text. */
	std::string Describe(const FStreamReplay& Replay)
	{
		std::string Text = "text " + std::to_string(Replay.TextDeltaCount) + " [" + U8(Replay.TextDeltas) + "] thinking [" + U8(Replay.ThinkingDeltas) + "] completed";
		for (const FString& Thinking : Replay.CompletedThinking)
		{
			Text += " [" + U8(Thinking) + "]";
		}
		return Text + " error " + (Replay.bStreamError ? "yes " : "no ") + U8(Replay.ErrorMessage) + " " + ToJson(Replay.Response);
	}

	struct FDeltaCase
	{
		const TCHAR* Data;
		/** Whether the state reads the data from its text; otherwise it leaves it to be parsed. */
		bool bReadAsText;
		const char* Why;
	};

	const FDeltaCase DeltaCases[] = {
		{TEXT(R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hello"}})"), true, "a text delta as the service sends it"},
		{TEXT(R"({"delta":{"text":"Hi","type":"text_delta"},"index":0,"type":"content_block_delta"})"), true, "members in another order"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"line\nbreak \"q\" \u00e9 \ud83d\ude00"}})"), true, "escapes"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"first","text":"second"}})"), true, "a repeated member: the last counts"},
		{TEXT(R"({"delta":{"type":"thinking_delta","thinking":"a"},"delta":{"type":"text_delta","text":"b"}})"), true, "a repeated delta: the last counts"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"a"},"delta":{"type":"text_delta"}})"), true, "a repeated delta replaces the first one whole"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"b"},"DELTA":{"Type":"THINKING_DELTA","Thinking":"a"}})"), true, "names and types in another letter case"},
		{TEXT(R"({"index":0,"meta":{"a":[1,{"b":null}],"c":"d"},"delta":{"extra":[true,false],"type":"text_delta","nested":{"text":"no"},"text":"yes"}})"), true, "unknown and nested members skipped"},
		{TEXT(R"({"delta":{"type":"input_json_delta","partial_json":"{\"a\":","text":"ignored"}})"), true, "a tool input fragment"},
		{TEXT(R"({"delta":{"type":"thinking_delta","thinking":"hmm"}})"), true, "a thinking fragment"},
		{TEXT(R"({"delta":{"type":"signature_delta","signature":"sig"}})"), true, "a signature"},
		{TEXT(R"({"delta":{"type":"signature_delta"}})"), true, "a signature delta without a signature empties it"},
		{TEXT(R"({"delta":{"type":"citations_delta","citation":{"x":1}}})"), true, "a delta of an unknown type"},
		{TEXT(R"({"delta":{"type":"text_delta"}})"), true, "a text delta without text is still reply text"},
		{TEXT(R"({"delta":{"text":"x"}})"), true, "a delta without a type"},
		{TEXT(R"({"index":0})"), true, "no delta"},
		{TEXT(R"({})"), true, "an empty object"},
		{TEXT(R"( { "delta" : { "type" : "text_delta" , "text" : "spaced" } } )"), true, "white space everywhere"},
		{TEXT("\uFEFF{\"delta\":{\"type\":\"text_delta\",\"text\":\"bom\"}}"), true, "a byte-order mark"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"x","flag":TRUE}})"), true, "a literal in upper case, which the general parser reads"},
		{TEXT("{\"delta\":{\"type\":\"text_delta\",\"text\":\"tab\there\"}}"), true, "a raw control character"},
		{TEXT(R"({"index":123456789012345678901234,"delta":{"type":"text_delta","text":"big"}})"), true, "a long integer"},
		{TEXT(R"({"delta":{"type":"text_delta","text":42}})"), false, "a number where text is expected"},
		{TEXT(R"({"delta":{"type":"text_delta","text":true}})"), false, "a boolean where text is expected"},
		{TEXT(R"({"delta":{"type":"text_delta","text":null}})"), false, "null where text is expected"},
		{TEXT(R"({"delta":{"type":"thinking_delta","thinking":["a"]}})"), false, "an array where text is expected"},
		{TEXT(R"({"delta":{"type":1.5,"text":"x"}})"), false, "a number as the type"},
		{TEXT(R"({"delta":"text_delta"})"), false, "a delta that is a string"},
		{TEXT(R"({"delta":null})"), false, "a delta that is null"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"cut)"), false, "text cut off"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"x"}} trailing)"), false, "text after the object: the object counts"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"a"}}{"delta":{"type":"text_delta","text":"b"}})"), false, "two objects: the first counts"},
		{TEXT(R"({"delta":{"type":"text_delta","text":"x"})"), false, "an object never closed"},
		{TEXT(R"(["text_delta"])"), false, "an array"},
		{TEXT(R"("text")"), false, "a string"},
	};
}

// Content block deltas are read token by token from their text. For every delta, odd ones included, the stream must
// hand out and build exactly what it does when each event's data is parsed first, in every kind of block.
TEST(AnthropicDeltaTextTest, ReadsDeltasFromTheirTextExactlyAsFromTheirParsedData)
{
	const TCHAR* const BlockStarts[] = {
		TEXT(R"({"index":0,"content_block":{"type":"text","text":""}})"),
		TEXT(R"({"index":0,"content_block":{"type":"tool_use","id":"toolu_1","name":"edit_graph","input":{}}})"),
		TEXT(R"({"index":0,"content_block":{"type":"thinking","thinking":""}})"),
	};
	for (const FDeltaCase& Case : DeltaCases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> Probe = AnthropicProvider.CreateStreamState();
		FString Delta;
		bool bTextDelta = false;
		EXPECT_EQ(Probe->TryProcessEventText(TEXT("content_block_delta"), Case.Data, Delta, bTextDelta), Case.bReadAsText);

		for (const TCHAR* BlockStart : BlockStarts)
		{
			SCOPED_TRACE(U8(BlockStart));
			const FString Stream = FString::Printf(TEXT("event: message_start\ndata: {\"message\":{\"usage\":{\"input_tokens\":7}}}\n\n")
				TEXT("event: content_block_start\ndata: %s\n\n")
				TEXT("event: content_block_delta\ndata: %s\n\n")
				TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"text_delta\",\"text\":\" then\"}}\n\n")
				TEXT("event: content_block_stop\ndata: {}\n\n")
				TEXT("event: message_delta\ndata: {\"delta\":{\"stop_reason\":\"end_turn\"},\"usage\":{\"output_tokens\":3}}\n\n")
				TEXT("event: message_stop\ndata: {}\n\n"),
				BlockStart, Case.Data);
			for (const ILLMProvider* Provider : {static_cast<const ILLMProvider*>(&AnthropicProvider), static_cast<const ILLMProvider*>(&MinimaxProvider)})
			{
				FParsedDataOnlyState Parsed(*Provider);
				EXPECT_EQ(Describe(ReplayStream(*Provider, Stream)), Describe(ReplayStream(Parsed, Stream)));
			}
		}
	}
}

// Only content block deltas are read from their text; every other event, and a delta with an event type of
// another name, is left to be parsed.
TEST(AnthropicDeltaTextTest, LeavesEveryOtherEventToBeParsed)
{
	const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = AnthropicProvider.CreateStreamState();
	FString Delta;
	bool bTextDelta = false;
	const TCHAR* const Data = TEXT(R"({"delta":{"type":"text_delta","text":"x"}})");
	for (const TCHAR* EventType : {TEXT("message_delta"), TEXT("content_block_start"), TEXT("content_block_deltas"), TEXT("")})
	{
		SCOPED_TRACE(U8(EventType));
		EXPECT_FALSE(State->TryProcessEventText(EventType, Data, Delta, bTextDelta));
	}
	EXPECT_TRUE(State->TryProcessEventText(TEXT("Content_Block_Delta"), Data, Delta, bTextDelta));
	EXPECT_TRUE(bTextDelta);
	EXPECT_EQ(U8(Delta), "x");
}

// The recorded streams build the same through either way of reading.
TEST(AnthropicDeltaTextTest, RecordedStreamsBuildTheSameEitherWay)
{
	const TPair<const TCHAR*, const ILLMProvider*> Recorded[] = {
		{TEXT("anthropic_text"), &AnthropicProvider},
		{TEXT("anthropic_thinking_tool_use"), &AnthropicProvider},
		{TEXT("anthropic_cut_off"), &AnthropicProvider},
		{TEXT("anthropic_error_midstream"), &AnthropicProvider},
		{TEXT("anthropic_redacted_unknown_crlf"), &AnthropicProvider},
		{TEXT("minimax_thinking_tool_use"), &MinimaxProvider},
		{TEXT("minimax_error_midstream"), &MinimaxProvider},
	};
	for (const TPair<const TCHAR*, const ILLMProvider*>& Stream : Recorded)
	{
		SCOPED_TRACE(U8(Stream.Key));
		const FString Text = LoadFixture(FString(TEXT("Providers/")) + Stream.Key + TEXT(".sse"));
		ASSERT_FALSE(Text.IsEmpty());
		FParsedDataOnlyState Parsed(*Stream.Value);
		EXPECT_EQ(Describe(ReplayStream(*Stream.Value, Text)), Describe(ReplayStream(Parsed, Text)));
	}
}
