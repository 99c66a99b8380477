#include "LogCapture.h"
#include "OrlixAIOpenAIProvider.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	const FOpenAIProvider OpenAIProvider;

	/** What a replay hands out and builds, and the lines it logs on the way, the tool inputs read. */
	std::string DescribeLogged(ILLMStreamState& State, const FString& Stream)
	{
		FLogCapture Log;
		std::string Text = Describe(ReplayStream(State, Stream));
		for (const FLogCapture::FLine& Line : Log.GetLines())
		{
			Text += "\nlog " + std::to_string(static_cast<int32>(Line.Verbosity)) + " " + U8(Line.Message);
		}
		return Text;
	}

	struct FOpenAIDataCase
	{
		const TCHAR* Data;
		/** Whether the state reads the data from its text; otherwise it leaves it to be parsed. */
		bool bReadAsText;
		const char* Why;
	};

	const FOpenAIDataCase OpenAIDataCases[] = {
		{TEXT(R"({"type":"response.output_text.delta","sequence_number":4,"item_id":"msg_1","output_index":1,"content_index":0,"delta":"Hello","logprobs":[]})"), true, "a delta as the service sends it"},
		{TEXT(R"({"delta":"{\"a\":[1,\"b\"]}"})"), true, "a fragment of arguments, escaped"},
		{TEXT(R"({"delta":"line\nbreak \"q\" \u00e9 \ud83d\ude00"})"), true, "escapes"},
		{TEXT(R"({"delta":""})"), true, "an empty fragment"},
		{TEXT(R"({"delta":"first","delta":"second"})"), true, "a repeated member: the last counts"},
		{TEXT(R"({"delta":7,"delta":"after a number"})"), true, "a number replaced by a string: the string counts"},
		{TEXT(R"({"DELTA":"upper"})"), true, "the name in another letter case"},
		{TEXT(R"({"meta":{"a":[1,{"delta":"no"}],"c":"d"},"delta":"yes","x":[true,null]})"), true, "unknown and nested members skipped"},
		{TEXT(R"( { "delta" : "spaced" } )"), true, "white space everywhere"},
		{TEXT("\uFEFF{\"delta\":\"bom\"}"), true, "a byte-order mark"},
		{TEXT(R"({"delta":"x","flag":TRUE})"), true, "a literal in upper case, which the general parser reads"},
		{TEXT("{\"delta\":\"tab\there\"}"), true, "a raw control character"},
		{TEXT(R"({"text":"no delta"})"), false, "no delta: left to be parsed, which reports it"},
		{TEXT(R"({})"), false, "an empty object"},
		{TEXT(R"({"delta":42})"), false, "a number where text is expected"},
		{TEXT(R"({"delta":true})"), false, "a boolean where text is expected"},
		{TEXT(R"({"delta":null})"), false, "null where text is expected"},
		{TEXT(R"({"delta":["a"]})"), false, "an array where text is expected"},
		{TEXT(R"({"delta":"a","delta":{"b":1}})"), false, "a string replaced by an object"},
		{TEXT(R"({"delta":"cut)"), false, "text cut off"},
		{TEXT(R"({"delta":"x"} trailing)"), false, "text after the object: the object counts"},
		{TEXT(R"({"delta":"a"}{"delta":"b"})"), false, "two objects: the first counts"},
		{TEXT(R"({"delta":"x")"), false, "an object never closed"},
		{TEXT(R"(["delta"])"), false, "an array"},
		{TEXT(R"("delta")"), false, "a string"},
	};
}

// The deltas of output text, function call arguments and reasoning summaries are read token by token from their text,
// and so are the ends of output text and of reasoning summaries, whose "text" is the summary's whole text. For every
// data, odd ones included, the stream must hand out, build and log exactly what it does when each event's data is
// parsed first.
TEST(OpenAIDeltaTextTest, ReadsDeltasAndEndsFromTheirTextExactlyAsFromTheirParsedData)
{
	struct FEventType
	{
		const TCHAR* Type;
		/** The member the event's text is read for; the cases name it "delta". */
		const TCHAR* Member;
		/** Whether the case's bReadAsText tells whether the state reads it from its text. */
		bool bDelta;
	};
	const FEventType EventTypes[] = {
		{TEXT("response.output_text.delta"), TEXT("delta"), true},
		{TEXT("Response.Function_Call_Arguments.Delta"), TEXT("delta"), true},
		{TEXT("response.reasoning_summary_text.delta"), TEXT("delta"), true},
		{TEXT("response.output_text.done"), TEXT("text"), false},
		{TEXT("response.reasoning_summary_text.done"), TEXT("text"), false},
	};
	for (const FOpenAIDataCase& DeltaCase : OpenAIDataCases)
	{
		SCOPED_TRACE(DeltaCase.Why);
		for (const FEventType& EventType : EventTypes)
		{
			SCOPED_TRACE(U8(EventType.Type));
			const FString Data = FString(DeltaCase.Data)
				.Replace(TEXT("\"delta\""), *FString::Printf(TEXT("\"%s\""), EventType.Member), ESearchCase::CaseSensitive)
				.Replace(TEXT("\"DELTA\""), *FString::Printf(TEXT("\"%s\""), *FString(EventType.Member).ToUpper()), ESearchCase::CaseSensitive);
			const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> Probe = OpenAIProvider.CreateStreamState();
			FString Delta = TEXT("stale");
			bool bTextDelta = false;
			const bool bReadAsText = Probe->TryProcessEventText(EventType.Type, Data, Delta, bTextDelta);
			if (EventType.bDelta)
			{
				EXPECT_EQ(bReadAsText, DeltaCase.bReadAsText);
			}

			const FString Stream = FString::Printf(
				TEXT("event: response.output_item.added\ndata: {\"item\":{\"type\":\"function_call\",\"call_id\":\"call_1\",\"name\":\"f\",\"arguments\":\"\"}}\n\n")
				TEXT("event: response.reasoning_summary_text.delta\ndata: {\"delta\":\"thought \"}\n\n")
				TEXT("event: response.function_call_arguments.delta\ndata: {\"delta\":\"{\\\"a\\\":\"}\n\n")
				TEXT("event: %s\ndata: %s\n\n")
				TEXT("event: response.function_call_arguments.delta\ndata: {\"delta\":\"1}\"}\n\n")
				TEXT("event: response.reasoning_summary_text.done\ndata: {}\n\n")
				TEXT("event: response.output_text.delta\ndata: {\"delta\":\" said\"}\n\n")
				TEXT("event: response.output_item.done\ndata: {\"item\":{\"type\":\"message\"}}\n\n")
				TEXT("event: response.output_item.done\ndata: {\"item\":{\"type\":\"function_call\",\"call_id\":\"call_1\",\"name\":\"f\",\"arguments\":\"\"}}\n\n")
				TEXT("event: response.completed\ndata: {\"response\":{\"usage\":{\"input_tokens\":5,\"output_tokens\":3}}}\n\n"),
				EventType.Type, *Data);
			const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = OpenAIProvider.CreateStreamState();
			FParsedDataOnlyState Parsed(OpenAIProvider);
			EXPECT_EQ(DescribeLogged(*State, Stream), DescribeLogged(Parsed, Stream));
		}
	}
}

// Only the three kinds of delta and the two ends are read from their text, whatever the letter case of their type;
// every other event is left to be parsed.
TEST(OpenAIDeltaTextTest, ReadsOnlyDeltasAndEndsFromTheirText)
{
	struct FEventCase
	{
		const TCHAR* EventType;
		bool bTaken;
		bool bTextDelta;
	};
	const FEventCase Cases[] = {
		{TEXT("response.output_text.delta"), true, true},
		{TEXT("RESPONSE.OUTPUT_TEXT.DELTA"), true, true},
		{TEXT("response.function_call_arguments.delta"), true, false},
		{TEXT("response.reasoning_summary_text.delta"), true, false},
		{TEXT("response.output_text.done"), true, false},
		{TEXT("response.reasoning_summary_text.done"), true, false},
		{TEXT("response.output_text.deltas"), false, false},
		{TEXT("response.output_item.done"), false, false},
		{TEXT("response.completed"), false, false},
		{TEXT("error"), false, false},
		{TEXT(""), false, false},
	};
	for (const FEventCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.EventType));
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = OpenAIProvider.CreateStreamState();
		FString Delta = TEXT("stale");
		bool bTextDelta = !Case.bTextDelta;
		EXPECT_EQ(State->TryProcessEventText(Case.EventType, TEXT(R"({"delta":"x"})"), Delta, bTextDelta), Case.bTaken);
		if (Case.bTaken)
		{
			EXPECT_EQ(bTextDelta, Case.bTextDelta);
			EXPECT_EQ(U8(Delta), Case.bTextDelta ? "x" : "");
		}
	}
}

// The recorded streams build and log the same through either way of reading.
TEST(OpenAIDeltaTextTest, RecordedStreamsBuildTheSameEitherWay)
{
	for (const TCHAR* Name : {TEXT("openai_text"), TEXT("openai_reasoning_tool_calls"), TEXT("openai_cut_off"), TEXT("openai_error_event"),
			 TEXT("openai_failed"), TEXT("openai_incomplete")})
	{
		SCOPED_TRACE(U8(Name));
		const FString Text = LoadFixture(FString(TEXT("Providers/")) + Name + TEXT(".sse"));
		ASSERT_FALSE(Text.IsEmpty());
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = OpenAIProvider.CreateStreamState();
		FParsedDataOnlyState Parsed(OpenAIProvider);
		EXPECT_EQ(DescribeLogged(*State, Text), DescribeLogged(Parsed, Text));
	}
}
