#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIMinimaxProvider.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	const FAnthropicProvider AnthropicProvider;
	const FMinimaxProvider MinimaxProvider;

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

// Content block deltas and starts are read from their text, and so are block and message stops, which only need their
// data to be an object; the other events the state reads are left to be parsed, and events of any other type are
// passed over unparsed, as their parsed data would change nothing.
TEST(AnthropicDeltaTextTest, ReadsDeltasStartsAndStopsLeavesOtherEventsToBeParsedAndPassesOverTheRest)
{
	struct FEventCase
	{
		const TCHAR* EventType;
		bool bTaken;
		bool bTextDelta;
	};
	const FEventCase Cases[] = {
		{TEXT("content_block_delta"), true, true},
		{TEXT("Content_Block_Delta"), true, true},
		{TEXT("content_block_start"), true, false},
		{TEXT("CONTENT_BLOCK_START"), true, false},
		{TEXT("content_block_stop"), true, false},
		{TEXT("message_start"), false, false},
		{TEXT("message_delta"), false, false},
		{TEXT("Message_Stop"), true, false},
		{TEXT("error"), false, false},
		{TEXT("ping"), true, false},
		{TEXT("content_block_deltas"), true, false},
		{TEXT("content_block_delt"), true, false},
		{TEXT(""), true, false},
	};
	const TCHAR* const Data = TEXT(R"({"delta":{"type":"text_delta","text":"x"}})");
	for (const FEventCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.EventType));
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = AnthropicProvider.CreateStreamState();
		FString Delta = TEXT("stale");
		bool bTextDelta = !Case.bTextDelta;
		EXPECT_EQ(State->TryProcessEventText(Case.EventType, Data, Delta, bTextDelta), Case.bTaken);
		if (Case.bTaken)
		{
			EXPECT_EQ(bTextDelta, Case.bTextDelta);
			EXPECT_EQ(U8(Delta), Case.bTextDelta ? "x" : "");
		}
	}
}

// Events of a type the state does not read change nothing, whatever their data: a stream with them builds and hands
// out what the same stream without them does, and what it does when every event is parsed.
TEST(AnthropicDeltaTextTest, EventsOfOtherTypesChangeNothing)
{
	const FString Stream = TEXT("event: message_start\ndata: {\"message\":{\"usage\":{\"input_tokens\":7}}}\n\n")
		TEXT("event: content_block_start\ndata: {\"index\":0,\"content_block\":{\"type\":\"text\",\"text\":\"\"}}\n\n")
		TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"text_delta\",\"text\":\"Hello\"}}\n\n")
		TEXT("event: content_block_stop\ndata: {}\n\n")
		TEXT("event: message_delta\ndata: {\"delta\":{\"stop_reason\":\"end_turn\"},\"usage\":{\"output_tokens\":3}}\n\n")
		TEXT("event: message_stop\ndata: {}\n\n");
	const TCHAR* const OtherEvents[] = {
		TEXT("event: ping\ndata: {\"type\":\"ping\"}\n\n"),
		TEXT("event: ping\ndata: not json\n\n"),
		TEXT("event: content_block_deltas\ndata: {\"delta\":{\"type\":\"text_delta\",\"text\":\"no\"}}\n\n"),
		TEXT("event: citations\ndata: {\"content_block\":{\"type\":\"text\"},\"delta\":{\"stop_reason\":\"no\"}}\n\n"),
		TEXT("data: {\"type\":\"content_block_stop\",\"index\":0}\n\n"),
	};
	// Every event of another type after each event of the stream, and after all of them.
	for (const TCHAR* Other : OtherEvents)
	{
		SCOPED_TRACE(U8(Other));
		const FString WithOthers = Stream.Replace(TEXT("\n\n"), *(FString(TEXT("\n\n")) + Other), ESearchCase::CaseSensitive);
		for (const ILLMProvider* Provider : {static_cast<const ILLMProvider*>(&AnthropicProvider), static_cast<const ILLMProvider*>(&MinimaxProvider)})
		{
			const std::string Expected = Describe(ReplayStream(*Provider, Stream));
			EXPECT_EQ(Describe(ReplayStream(*Provider, WithOthers)), Expected);
			FParsedDataOnlyState Parsed(*Provider);
			EXPECT_EQ(Describe(ReplayStream(Parsed, WithOthers)), Expected);
		}
	}
}

// A block's stop closes the block and a message's stop completes the stream when their data is an object, whatever
// its members; read from their text, they must do exactly what they do parsed, for every kind of data.
TEST(AnthropicDeltaTextTest, StopsReadFromTheirTextActAsParsed)
{
	struct FStopCase
	{
		const TCHAR* Data;
		bool bReadAsText;
		const char* Why;
	};
	const FStopCase Cases[] = {
		{TEXT(R"({"type":"content_block_stop","index":0})"), true, "as the service sends it"},
		{TEXT("{}"), true, "an empty object"},
		{TEXT(" { \"index\" : 0 } "), true, "white space around and inside"},
		{TEXT(R"({"a":[1,{"b":null}],"c":"d\"e","f":-1.5e3})"), true, "nested values and escapes"},
		{TEXT(R"({"flag":TRUE})"), true, "a literal in upper case"},
		{TEXT("\uFEFF{}"), true, "a byte-order mark"},
		{TEXT(R"({} trailing)"), false, "text after the object: the object counts"},
		{TEXT(R"({}{"x":1})"), false, "two objects: the first counts"},
		{TEXT(R"({"a":)"), false, "an object cut off"},
		{TEXT(R"({"a":1)"), false, "an object never closed"},
		{TEXT(R"({"a":1}})"), false, "a brace too many"},
		{TEXT("[]"), false, "an array"},
		{TEXT(R"("stop")"), false, "a string"},
		{TEXT("1"), false, "a number"},
		{TEXT("not json"), false, "not JSON"},
	};
	for (const FStopCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		for (const TCHAR* StopType : {TEXT("content_block_stop"), TEXT("message_stop")})
		{
			const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> Probe = AnthropicProvider.CreateStreamState();
			FString Delta;
			bool bTextDelta = true;
			EXPECT_EQ(Probe->TryProcessEventText(StopType, Case.Data, Delta, bTextDelta), Case.bReadAsText) << U8(StopType);
		}
		// No stop reason arrives, so whether the stream counts as finished shows whether the message stop was taken.
		const FString Stream = FString::Printf(TEXT("event: content_block_start\ndata: {\"content_block\":{\"type\":\"text\"}}\n\n")
			TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"text_delta\",\"text\":\"kept\"}}\n\n")
			TEXT("event: content_block_stop\ndata: %s\n\n")
			TEXT("event: content_block_start\ndata: {\"content_block\":{\"type\":\"thinking\"}}\n\n")
			TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"thinking_delta\",\"thinking\":\"hmm\"}}\n\n")
			TEXT("event: content_block_stop\ndata: %s\n\n")
			TEXT("event: message_stop\ndata: %s\n\n"),
			Case.Data, Case.Data, Case.Data);
		for (const ILLMProvider* Provider : {static_cast<const ILLMProvider*>(&AnthropicProvider), static_cast<const ILLMProvider*>(&MinimaxProvider)})
		{
			FParsedDataOnlyState Parsed(*Provider);
			EXPECT_EQ(Describe(ReplayStream(*Provider, Stream)), Describe(ReplayStream(Parsed, Stream)));
		}
	}
}

// A block's start is read from its text too. For every start, odd ones included, and after a tool call's start that
// was never stopped, the stream must hand out and build exactly what it does when each event's data is parsed first.
TEST(AnthropicDeltaTextTest, BlockStartsReadFromTheirTextActAsParsed)
{
	const FDeltaCase Cases[] = {
		{TEXT(R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"toolu_2","name":"edit_graph","input":{}}})"), true, "a tool call as the service sends it"},
		{TEXT(R"({"type":"content_block_start","index":1,"content_block":{"type":"text","text":""}})"), true, "a text block"},
		{TEXT(R"({"index":1,"content_block":{"type":"thinking","thinking":"","signature":""}})"), true, "a thinking block with empty members"},
		{TEXT(R"({"index":1,"content_block":{"type":"server_tool_use","id":"srvtoolu_1","name":"web_search"}})"), true, "a block of a type the conversation does not carry"},
		{TEXT(R"({"content_block":{"id":"toolu_2","name":"edit_graph"}})"), true, "a block without a type"},
		{TEXT(R"({"content_block":{"type":"tool_use"}})"), true, "a tool call without id and name"},
		{TEXT(R"({"content_block":{"name":"x","type":"tool_use","input":{"a":[1,{"b":null}],"c":"\"q\""},"id":"toolu_3"}})"), true, "members in another order, nested input"},
		{TEXT(R"({"CONTENT_BLOCK":{"TYPE":"TOOL_USE","Id":"toolu_4","NAME":"upper"}})"), true, "names and type in another letter case"},
		{TEXT(R"({"content_block":{"type":"tool_use","id":"toolu_5","name":"first"},"content_block":{"type":"tool_use","name":"second"}})"), true, "a repeated block: the last counts whole"},
		{TEXT(R"({"content_block":{"type":"text","type":"tool_use","id":"a","id":"b","name":"n"}})"), true, "repeated members: the last counts"},
		{TEXT(R"({"index":1})"), true, "no block: the open block goes on"},
		{TEXT(R"({})"), true, "an empty object"},
		{TEXT(R"( { "content_block" : { "type" : "text" } } )"), true, "white space everywhere"},
		{TEXT("\uFEFF{\"content_block\":{\"type\":\"text\"}}"), true, "a byte-order mark"},
		{TEXT(R"({"content_block":{"type":"text","flag":TRUE}})"), true, "a literal in upper case"},
		{TEXT(R"({"content_block":{"type":"redacted_thinking","data":"EmwKAhgBEgy3va3pzix"}})"), false, "a redacted block, kept as parsed"},
		{TEXT(R"({"content_block":{"type":"Redacted_Thinking","data":"x"}})"), false, "a redacted block in another letter case"},
		{TEXT(R"({"content_block":{"type":"tool_use","id":7,"name":"n"}})"), false, "a number where text is expected"},
		{TEXT(R"({"content_block":{"type":"text","id":true}})"), false, "a boolean where text is expected, in a block that does not use it"},
		{TEXT(R"({"content_block":{"type":null}})"), false, "null as the type"},
		{TEXT(R"({"content_block":"text"})"), false, "a block that is a string"},
		{TEXT(R"({"content_block":null})"), false, "a block that is null"},
		{TEXT(R"({"content_block":[{"type":"text"}]})"), false, "a block that is an array"},
		{TEXT(R"({"content_block":{"type":"text"},"content_block":1})"), false, "a block replaced by a number"},
		{TEXT(R"({"content_block":{"type":"text"}} trailing)"), false, "text after the object: the object counts"},
		{TEXT(R"({"content_block":{"type":"text"}}{"content_block":{"type":"thinking"}})"), false, "two objects: the first counts"},
		{TEXT(R"({"content_block":{"type":"te)"), false, "text cut off"},
		{TEXT(R"(["content_block"])"), false, "an array"},
	};
	for (const FDeltaCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> Probe = AnthropicProvider.CreateStreamState();
		FString Delta;
		bool bTextDelta = true;
		EXPECT_EQ(Probe->TryProcessEventText(TEXT("content_block_start"), Case.Data, Delta, bTextDelta), Case.bReadAsText);

		const FString Stream = FString::Printf(
			TEXT("event: content_block_start\ndata: {\"content_block\":{\"type\":\"tool_use\",\"id\":\"toolu_1\",\"name\":\"open\"}}\n\n")
			TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"input_json_delta\",\"partial_json\":\"{\\\"a\\\":\"}}\n\n")
			TEXT("event: content_block_start\ndata: %s\n\n")
			TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"input_json_delta\",\"partial_json\":\"1}\"}}\n\n")
			TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"text_delta\",\"text\":\"said\"}}\n\n")
			TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"thinking_delta\",\"thinking\":\"thought\"}}\n\n")
			TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"signature_delta\",\"signature\":\"sig\"}}\n\n")
			TEXT("event: content_block_stop\ndata: {}\n\n")
			TEXT("event: message_delta\ndata: {\"delta\":{\"stop_reason\":\"tool_use\"}}\n\n"),
			Case.Data);
		for (const ILLMProvider* Provider : {static_cast<const ILLMProvider*>(&AnthropicProvider), static_cast<const ILLMProvider*>(&MinimaxProvider)})
		{
			FParsedDataOnlyState Parsed(*Provider);
			EXPECT_EQ(Describe(ReplayStream(*Provider, Stream)), Describe(ReplayStream(Parsed, Stream)));
		}
	}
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
