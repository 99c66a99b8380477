#include "OrlixAIAgent.h"
#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIMinimaxProvider.h"
#include "OrlixAIOpenAIProvider.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	struct FReplayCase
	{
		const char* Fixture;
		const ILLMProvider& Provider;
		const char* TextDeltas;
		const char* ThinkingDeltas;
		std::vector<std::string> CompletedThinking;
		bool bStreamError;
		const char* ErrorMessage;
		const char* ErrorCode;
	};

	const FAnthropicProvider Anthropic;
	const FMinimaxProvider Minimax;
	const FOpenAIProvider OpenAI;
}

// Each recorded stream (Tests/Fixtures/Providers/<name>.sse) is fed through the stream splitter to its provider's
// stream state; the built response must equal <name>.expected.json.
TEST(StreamReplayTest, RecordedStreamsBuildTheExpectedResponses)
{
	const FReplayCase Cases[] = {
		{"anthropic_text", Anthropic, "The graph has three nodes: {BeginPlay}, \"Print String\" and a délai — Delay.", "", {}, false, "", ""},
		{"anthropic_thinking_tool_use", Anthropic, "Reading the Blueprint.", "The user wants the graph. I should read BP_Door first.",
			{"The user wants the graph. I should read BP_Door first."}, false, "", ""},
		{"anthropic_redacted_unknown_crlf", Anthropic, "", "", {}, false, "", ""},
		{"anthropic_error_midstream", Anthropic, "Let me", "", {}, true, "Overloaded", "overloaded_error"},
		{"anthropic_cut_off", Anthropic, "Wiring the nodes now.", "", {}, true, "", ""},
		{"minimax_thinking_tool_use", Minimax, "", "Need the variable list.", {"Need the variable list."}, false, "", ""},
		{"minimax_error_midstream", Minimax, "Sure", "", {}, true, "unknown error, 520 (1000)", "api_error"},
		{"openai_text", OpenAI, "The weather is fine", "", {}, false, "", ""},
		{"openai_reasoning_tool_calls", OpenAI, "Reading both graphs.", "**Inspecting the door** before editing it.",
			{"**Inspecting the door** before editing it."}, false, "", ""},
		{"openai_incomplete", OpenAI, "Partial", "", {}, false, "", ""},
		{"openai_failed", OpenAI, "", "", {}, true, "The model produced an internal error", "server_error"},
		{"openai_error_event", OpenAI, "Working", "", {}, true, "Too many requests", "rate_limit_exceeded"},
		{"openai_cut_off", OpenAI, "Adding the variable.", "", {}, true, "", ""},
	};
	for (const FReplayCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Fixture);
		const FString Name = FString(UTF8_TO_TCHAR(Case.Fixture));
		const FStreamReplay Replay = ReplayStream(Case.Provider, LoadFixture(TEXT("Providers/") + Name + TEXT(".sse")));
		EXPECT_EQ(ToJson(Replay.Response), NormalizedJson(LoadFixture(TEXT("Providers/") + Name + TEXT(".expected.json"))));
		EXPECT_EQ(U8(Replay.TextDeltas), Case.TextDeltas);
		EXPECT_EQ(U8(Replay.ThinkingDeltas), Case.ThinkingDeltas);
		std::vector<std::string> Completed;
		for (const FString& Thinking : Replay.CompletedThinking)
		{
			Completed.push_back(U8(Thinking));
		}
		EXPECT_EQ(Completed, Case.CompletedThinking);
		EXPECT_EQ(Replay.bStreamError, Case.bStreamError);
		if (Case.bStreamError)
		{
			EXPECT_EQ(U8(Replay.ErrorMessage), Case.ErrorMessage);
			EXPECT_EQ(U8(Replay.ErrorCode), Case.ErrorCode);
		}
		else
		{
			EXPECT_EQ(U8(Replay.ErrorMessage), "<untouched>");
			EXPECT_EQ(U8(Replay.ErrorCode), "<untouched>");
		}
	}
}

TEST(StreamReplayTest, SplitterJoinsDataLinesAndCutsAfterTheFirstObject)
{
	// One event whose data spans two lines, one whose data is followed by a second object, comments, a [DONE]
	// marker and a final event without a closing blank line.
	const FString Stream = TEXT(
		": keep-alive comment\n"
		"event: content_block_start\n"
		"data: {\"content_block\":\n"
		"data: {\"type\":\"text\"}}\n"
		"\n"
		"event: content_block_delta\n"
		"data: {\"delta\":{\"type\":\"text_delta\",\"text\":\"a } \\\" {\"}} {\"delta\":{\"type\":\"text_delta\",\"text\":\"second\"}}\n"
		"   \n"
		"data: [DONE]\n"
		"\n"
		"event: content_block_delta\n"
		"data:{\"delta\":{\"type\":\"text_delta\",\"text\":\"no blank after the colon\"}}\n"
		"\n"
		"event: content_block_stop\n"
		"data: {}");
	const FStreamReplay Replay = ReplayStream(Anthropic, Stream);
	EXPECT_EQ(U8(Replay.TextDeltas), "a } \" {");
	EXPECT_EQ(Replay.TextDeltaCount, 1);
	EXPECT_EQ(ToJson(Replay.Response), NormalizedJson(TEXT(R"({"content":[{"type":"text","text":"a } \" {"}],"stop_reason":"",
		"usage":{"input_tokens":0,"output_tokens":0,"cache_read_input_tokens":0,"cache_creation_input_tokens":0}})")));
}

TEST(StreamReplayTest, SplitterTakesEventAndDataPrefixesInAnyLetterCase)
{
	// Lines whose name only starts like a prefix, or lacks its space, are not event or data lines.
	const FStreamReplay Replay = ReplayStream(Anthropic, TEXT(
		"Event: content_block_start\n"
		"DATA: {\"content_block\":{\"type\":\"text\"}}\n"
		"\n"
		"EVENT: content_block_delta\n"
		"Data: {\"delta\":{\"type\":\"text_delta\",\"text\":\"upper\"}}\n"
		"\n"
		"event: content_block_delta\n"
		"database: {\"delta\":{\"type\":\"text_delta\",\"text\":\" skipped\"}}\n"
		"data: {\"delta\":{\"type\":\"text_delta\",\"text\":\" lower\"}}\n"
		"\n"
		"events: content_block_stop\n"
		"data: {\"delta\":{\"type\":\"text_delta\",\"text\":\" untyped\"}}\n"
		"\n"
		"eVeNt: content_block_stop\n"
		"dAtA: {}\n"));
	EXPECT_EQ(U8(Replay.TextDeltas), "upper lower");
	EXPECT_EQ(Replay.TextDeltaCount, 2);
	EXPECT_EQ(ToJson(Replay.Response), NormalizedJson(TEXT(R"({"content":[{"type":"text","text":"upper lower"}],"stop_reason":"",
		"usage":{"input_tokens":0,"output_tokens":0,"cache_read_input_tokens":0,"cache_creation_input_tokens":0}})")));
}

TEST(StreamReplayTest, SplitterReadsTheTextOfItsViewAndNothingPastIt)
{
	// The agent hands over a view of the reply where the conversion put it. The view here ends inside a data line
	// and the text goes on: read past the view's end, the cut line would end its string and a further event follow.
	const FString Text = TEXT(
		"event: content_block_delta\n"
		"data: {\"delta\":{\"type\":\"text_delta\",\"text\":\"first\"}}\n"
		"\n"
		"event: content_block_delta\n"
		"data: {\"delta\":{\"type\":\"text_delta\",\"text\":\"cut|there\"}}\n"
		"\n"
		"event: content_block_delta\n"
		"data: {\"delta\":{\"type\":\"text_delta\",\"text\":\"past the end\"}}\n\n");
	const int32 ViewLen = Text.Find(TEXT("|"), ESearchCase::CaseSensitive);
	ASSERT_GT(ViewLen, 0);
	const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = Anthropic.CreateStreamState();
	FString Deltas;
	ProcessServerSentEvents(FStringView(*Text, ViewLen), *State, [&Deltas](const FString& Delta) { Deltas += Delta + TEXT(";"); });
	EXPECT_EQ(U8(Deltas), "first;");
}

TEST(StreamReplayTest, EmptyStreamsBuildAnEmptyResponseAndCountAsUnfinished)
{
	for (const ILLMProvider* Provider : {static_cast<const ILLMProvider*>(&Anthropic), static_cast<const ILLMProvider*>(&Minimax)})
	{
		const FStreamReplay Replay = ReplayStream(*Provider, FString());
		EXPECT_EQ(ToJson(Replay.Response), R"({"content":[],"stop_reason":"","usage":{"input_tokens":0,"output_tokens":0,"cache_read_input_tokens":0,"cache_creation_input_tokens":0}})");
		EXPECT_TRUE(Replay.bStreamError) << "no stop reason arrived";
		EXPECT_EQ(U8(Replay.ErrorMessage + TEXT("|") + Replay.ErrorCode), "|");
	}
	const FStreamReplay Replay = ReplayStream(OpenAI, FString());
	EXPECT_EQ(ToJson(Replay.Response), R"({"content":[],"stop_reason":"end_turn","usage":{"input_tokens":0,"output_tokens":0,"cache_read_input_tokens":0,"cache_creation_input_tokens":0}})");
	EXPECT_TRUE(Replay.bStreamError) << "no terminal event arrived";
}

TEST(StreamReplayTest, AnthropicStateFoldsSingleEvents)
{
	const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = Anthropic.CreateStreamState();
	EXPECT_EQ(Feed(*State, TEXT("message_start"), TEXT(R"({"message":{"usage":{"input_tokens":100}}})")), "<none>");
	EXPECT_EQ(Feed(*State, TEXT("content_block_start"), TEXT(R"({"index":0,"content_block":{"type":"text"}})")), "<none>");
	EXPECT_EQ(Feed(*State, TEXT("content_block_delta"), TEXT(R"({"delta":{"type":"text_delta","text":""}})")), "") << "an empty text delta is still reply text";
	EXPECT_EQ(Feed(*State, TEXT("Content_Block_Delta"), TEXT(R"({"delta":{"type":"TEXT_DELTA","text":"Hi"}})")), "Hi");
	FString Delta = TEXT("stale");
	EXPECT_FALSE(State->ProcessEvent(TEXT("content_block_delta"), nullptr, Delta));
	EXPECT_TRUE(Delta.IsEmpty());
	EXPECT_EQ(Feed(*State, TEXT("content_block_stop"), TEXT("{}")), "<none>");

	// Callbacks bound after creation are used; thinking deltas reach the delta callback, the whole text the other.
	FString Fragments;
	TArray<FString> Completed;
	State->OnThinkingDelta = [&Fragments](const FString& Fragment) { Fragments += Fragment + TEXT("|"); };
	State->OnThinkingComplete = [&Completed](const FString& Thinking) { Completed.Add(Thinking); };
	Feed(*State, TEXT("content_block_start"), TEXT(R"({"index":1,"content_block":{"type":"thinking"}})"));
	Feed(*State, TEXT("content_block_delta"), TEXT(R"({"delta":{"type":"thinking_delta","thinking":"Let me "}})"));
	Feed(*State, TEXT("content_block_delta"), TEXT(R"({"delta":{"type":"thinking_delta","thinking":"think..."}})"));
	Feed(*State, TEXT("content_block_delta"), TEXT(R"({"delta":{"type":"signature_delta","signature":"first"}})"));
	Feed(*State, TEXT("content_block_delta"), TEXT(R"({"delta":{"type":"signature_delta","signature":"second"}})"));
	Feed(*State, TEXT("content_block_stop"), TEXT("{}"));
	Feed(*State, TEXT("content_block_start"), TEXT(R"({"index":2,"content_block":{"type":"thinking"}})"));
	Feed(*State, TEXT("content_block_stop"), TEXT("{}"));
	Feed(*State, TEXT("message_delta"), TEXT(R"({"delta":{"stop_reason":"tool_use"},"usage":{"output_tokens":42}})"));
	Feed(*State, TEXT("message_stop"), TEXT("{}"));

	EXPECT_EQ(U8(Fragments), "Let me |think...|");
	ASSERT_EQ(Completed.Num(), 2);
	EXPECT_EQ(U8(Completed[0]), "Let me think...");
	EXPECT_EQ(U8(Completed[1]), "") << "an empty thinking block still reports its end";
	EXPECT_EQ(ToJson(State->BuildResponseJson()), NormalizedJson(TEXT(R"({"content":[{"type":"text","text":"Hi"},
		{"type":"thinking","thinking":"Let me think...","signature":"second"},{"type":"thinking","thinking":""}],
		"stop_reason":"tool_use","usage":{"input_tokens":100,"output_tokens":42,"cache_read_input_tokens":0,"cache_creation_input_tokens":0}})")));
	EXPECT_EQ(ToJson(State->BuildResponseJson()), ToJson(State->BuildResponseJson())) << "building the response changes nothing";
}

// The splitter looks for line feeds, quotes and backslashes several characters at a time: wherever they fall, the
// lines, the strings and the end of the first object must come out as a plain scan finds them.
TEST(StreamReplayTest, SplitterFindsLineEndsQuotesAndEscapesAtEveryPosition)
{
	for (int32 Before = 0; Before < 8; ++Before)
	{
		for (int32 After = 0; After < 8; ++After)
		{
			SCOPED_TRACE(U8(FString::Printf(TEXT("%d characters before the escape, %d after"), Before, After)));
			const FString Text = FString::ChrN(Before, TCHAR('a')) + TEXT("\\\"}{\\\\") + FString::ChrN(After, TCHAR(0xE9));
			const FString Object = TEXT("{\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"") + Text + TEXT("\"}}");
			EXPECT_EQ(U8(FAnthropicSSEParser::ExtractJsonObject(Object + TEXT(" {\"x\":1}"))), U8(Object));

			// The same event, once alone on its data line and once followed by a second object on it.
			const FString Line = FString::ChrN(Before, TCHAR(' ')) + TEXT("\n");
			const FStreamReplay Replay = ReplayStream(Anthropic,
				TEXT("event: content_block_start\ndata: {\"content_block\":{\"type\":\"text\"}}\n") + Line + TEXT("event: content_block_delta\ndata: ")
				+ Object + TEXT("\n\nevent: content_block_delta\ndata: ") + Object + TEXT("{}\n") + Line);
			const FString Decoded = FString::ChrN(Before, TCHAR('a')) + TEXT("\"}{\\") + FString::ChrN(After, TCHAR(0xE9));
			EXPECT_EQ(U8(Replay.TextDeltas), U8(Decoded + Decoded));
			EXPECT_EQ(Replay.TextDeltaCount, 2);
		}
	}

	// A backslash as the last character leaves the string open: the whole text is kept.
	EXPECT_EQ(U8(FAnthropicSSEParser::ExtractJsonObject(TEXT("{\"s\":\"abc\\"))), "{\"s\":\"abc\\");
	EXPECT_EQ(U8(FAnthropicSSEParser::ExtractJsonObject(TEXT("{\"s\":\"abcdefg\\\"}"))), "{\"s\":\"abcdefg\\\"}");
}

// Line feeds are found by their byte, which other units hold too (U+0A0A in both bytes, U+4E0A and U+010A in one,
// U+0A00 and U+0AFF in the other): wherever such a unit stands, in a line or just before its line feed, it must
// neither end the line nor hide the line feed after it.
TEST(StreamReplayTest, SplitterTellsLineFeedsFromUnitsThatHoldTheirByte)
{
	const TCHAR Units[] = {TCHAR(0x0A0A), TCHAR(0x4E0A), TCHAR(0x010A), TCHAR(0x0A00), TCHAR(0x0AFF)};
	for (const TCHAR Unit : Units)
	{
		for (int32 Before = 0; Before < 4; ++Before)
		{
			SCOPED_TRACE(U8(FString::Printf(TEXT("unit %04x after %d characters"), Unit, Before)));
			const FString UnitText = FString::ChrN(1, Unit);
			const FString Text = FString::ChrN(Before, TCHAR('a')) + UnitText + UnitText;
			const FString Delta = TEXT("event: content_block_delta\ndata: {\"delta\":{\"type\":\"text_delta\",\"text\":\"") + Text + TEXT("\"}}");
			// The unit also ends a line of white space, ends an event type (of another name then) and ends the stream.
			const FStreamReplay Replay = ReplayStream(Anthropic,
				TEXT("event: content_block_start\ndata: {\"content_block\":{\"type\":\"text\"}}\n\n") + Delta + TEXT("\n\n") + Delta
				+ TEXT("\n") + FString::ChrN(Before, TCHAR(' ')) + UnitText + TEXT("\n\nevent: content_block_delta") + UnitText
				+ TEXT("\ndata: {\"delta\":{\"type\":\"text_delta\",\"text\":\"other\"}}\n\n") + Delta + TEXT("\n\ndata: ") + UnitText);
			EXPECT_EQ(U8(Replay.TextDeltas), U8(Text + Text + Text));
			EXPECT_EQ(Replay.TextDeltaCount, 3);
		}
	}
}
