/*
 * Checks what the OpenAI provider sends and what it reads back. Conversations, tools and settings
 * in Anthropic's format go in, and Responses API bodies, endpoints and header lines must come out;
 * error bodies and streamed events must be folded back into outcomes and responses in Anthropic's
 * format. Most tests walk a table of cases, and expected JSON usually passes through the same
 * normalizer, so its layout in the source does not matter. Log lines are part of the checked
 * behaviour, so a log capture has to exist before the calls whose lines it counts. A stream state
 * gathers events across calls, so the order in which a test feeds them shapes the response built
 * at the end.
 */
#include "LogCapture.h"
#include "OrlixAIAgent.h"
#include "OrlixAIOpenAIProvider.h"
#include "ProviderTestUtils.h"
#include "ScopedEnvironmentVariable.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	// One well-formed tool, one value that is no object and one object with neither name nor
	// description and a schema of the wrong type. Together with ExpectedFunctionTools they pin
	// that the string vanishes, that the last tool still goes out with empty fields, and that
	// cache_control is not carried over.
	const TCHAR* const AnthropicTools = TEXT(R"([
		{"name":"read_blueprint","description":"Reads a Blueprint","input_schema":{"type":"object","properties":{"blueprint_name":{"type":"string"}}}},
		"not a tool",
		{"input_schema":"not an object","cache_control":{"type":"ephemeral"}}])");

	// The result expected for AnthropicTools, spliced into a larger JSON text by the body test. A
	// change to either constant needs the matching change in the other.
	const char* const ExpectedFunctionTools = R"([{"type":"function","name":"read_blueprint","description":"Reads a Blueprint",
		"parameters":{"type":"object","properties":{"blueprint_name":{"type":"string"}}}},
		{"type":"function","name":"","description":"","parameters":{}}])";

	// Starts from an empty array, so the result holds just what this one message adds. The array
	// is wrapped in an object under "items" because ToJson is given an object; expected texts need
	// the same wrapper.
	std::string TranslateToJson(const TCHAR* MessageJson)
	{
		TArray<TSharedPtr<FJsonValue>> Items;
		FOpenAIProvider::TranslateMessage(ParseJsonObject(MessageJson), Items);
		TSharedPtr<FJsonObject> Wrapper = MakeShared<FJsonObject>();
		Wrapper->SetArrayField(TEXT("items"), Items);
		return ToJson(Wrapper);
	}

	// Uses a new provider and a default request shape on each call, so the lines depend on Config
	// and on the environment at that moment. The vector keeps the order of the lines, which the
	// comparisons therefore check too.
	std::vector<std::string> HeaderLines(const FOrlixAIAgentConfig& Config)
	{
		std::vector<std::string> Lines;
		for (const FString& Line : FOpenAIProvider().GetExtraCurlHeaders(Config, FLLMRequestShape()))
		{
			Lines.push_back(U8(Line));
		}
		return Lines;
	}
}

TEST(OpenAIProviderTest, BuildsResponsesBodiesForReasoningAndOtherModels)
{
	struct FCase
	{
		const TCHAR* Model;
		EEffortLevel Effort;
		float Temperature;
		// The members that come before "tools", without the opening brace, since the loop adds the
		// brace, the tools and the input around them.
		const char* ExpectedHead;
		// The value Shape.bEffortEnabled must have after the call. It is true in exactly the rows
		// whose head holds a "reasoning" member.
		bool bEffort;
		const char* Why;
	};
	// Every row sets a temperature, but only the rows without "reasoning" expect it in the body:
	// gpt-5-mini is given 0.5 and must send none. The values 0.5 and 1 are exact in binary, so
	// widening the float to a double adds no digits; 0.7f would turn into about 0.69999999 and
	// fail a comparison with 0.7.
	const FCase Cases[] = {
		{TEXT("gpt-4o"), EEffortLevel::Medium, 0.5f, R"("model":"gpt-4o","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","temperature":0.5)",
			false, "non-reasoning model: temperature"},
		{TEXT("gpt-4-turbo"), EEffortLevel::High, 1.0f, R"("model":"gpt-4-turbo","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","temperature":1)",
			false, "non-reasoning model: temperature"},
		{TEXT("gpt-5-mini"), EEffortLevel::XHigh, 0.5f, R"("model":"gpt-5-mini","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","reasoning":{"effort":"high","summary":"auto"})",
			true, "xhigh is sent as high"},
		{TEXT("o3-mini"), EEffortLevel::Max, 0.5f, R"("model":"o3-mini","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","reasoning":{"effort":"high","summary":"auto"})",
			true, "max is sent as high"},
		{TEXT("o1-preview"), EEffortLevel::Medium, 0.5f, R"("model":"o1-preview","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","reasoning":{"effort":"medium","summary":"auto"})",
			true, "o1 counts as reasoning here"},
		{TEXT("o4-mini"), EEffortLevel::Low, 0.5f, R"("model":"o4-mini","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","reasoning":{"effort":"low","summary":"auto"})",
			true, "low effort"},
		{TEXT("gpt-5.5-codex"), EEffortLevel::High, 0.5f, R"("model":"gpt-5.5","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","reasoning":{"effort":"high","summary":"auto"})",
			true, "the Codex suffix is removed from the wire model"},
		{TEXT("GPT-5.4-MINI-CODEX"), EEffortLevel::Medium, 0.5f, R"("model":"GPT-5.4-MINI","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","reasoning":{"effort":"medium","summary":"auto"})",
			true, "the suffix is removed in upper case too"},
		{TEXT("gpt-5.3-codex-spark"), EEffortLevel::Medium, 0.5f, R"("model":"gpt-5.3-codex-spark","stream":true,"max_output_tokens":4096,"instructions":"Be brief.","tool_choice":"auto","reasoning":{"effort":"medium","summary":"auto"})",
			true, "the suffix must stand at the end"},
	};
	// The 7 stands between two valid messages to show that a value that is no object is skipped
	// with one warning while the messages on both sides of it still reach "input".
	const TCHAR* const Messages = TEXT(R"([{"role":"user","content":"Hello"},7,{"role":"assistant","content":[{"type":"text","text":"Hi"}]}])");
	const FOpenAIProvider Provider;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FOrlixAIAgentConfig Config;
		Config.Model = Case.Model;
		Config.EffortLevel = Case.Effort;
		Config.Temperature = Case.Temperature;
		FLLMRequestShape Shape;
		// Set to true beforehand so that the check for false below proves that BuildRequestBody
		// itself writes the flag.
		Shape.bThinkingEnabled = true;
		// Created anew for each case, so the count of one warning applies to a single body and
		// does not add up over the table.
		FLogCapture Log;
		const TSharedPtr<FJsonObject> Body = Provider.BuildRequestBody(Config, ParseJsonArray(Messages), ParseJsonArray(AnthropicTools), TEXT("Be brief."), Shape);
		const std::string Expected = std::string("{") + Case.ExpectedHead + R"(,"tools":)" + ExpectedFunctionTools
			+ R"(,"input":[{"role":"user","content":"Hello"},{"role":"assistant","content":"Hi"}]})";
		EXPECT_EQ(ToJson(Body), NormalizedJson(UTF8_TO_TCHAR(Expected.c_str())));
		EXPECT_FALSE(Shape.bThinkingEnabled);
		EXPECT_EQ(Shape.bEffortEnabled, Case.bEffort);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIProvider::BuildRequestBody: skipping non-object message value")), 1);
	}
}

// User and assistant messages follow different rules. Each user text block becomes an item of its
// own, while assistant text blocks are joined into one item that goes before the function calls,
// wherever the text stood. Plain string content gives an item for a user but none for an
// assistant.
TEST(OpenAIProviderTest, TranslatesConversationMessagesIntoInputItems)
{
	struct FCase
	{
		const TCHAR* Message;
		const char* ExpectedItems;
		const char* Why;
	};
	// The line feed between assistant blocks depends on the text gathered so far, not on the block
	// being added. For "A", "", "B" the text grows from "A" to "A\n" and then to "A\n\nB"; for "",
	// "B" it is still empty when "B" arrives, so no line feed is put in front.
	const FCase Cases[] = {
		{TEXT(R"({"role":"user","content":"Hello world"})"), R"([{"role":"user","content":"Hello world"}])", "user string"},
		{TEXT(R"({"role":"user","content":""})"), R"([{"role":"user","content":""}])", "empty user string still goes out"},
		{TEXT(R"({"role":"user","content":[{"type":"text","text":"Array content"}]})"), R"([{"role":"user","content":"Array content"}])", "user text block"},
		{TEXT(R"({"role":"user","content":[{"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAAA"}},{"type":"text","text":"See"},{"type":"text"}]})"),
			R"([{"role":"user","content":"See"},{"role":"user","content":""}])", "images are dropped; text blocks are not joined"},
		{TEXT(R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"call_par_1","content":"A","is_error":true},{"type":"TOOL_RESULT","tool_use_id":"call_par_2","content":"B"}]})"),
			R"([{"type":"function_call_output","call_id":"call_par_1","output":"A"},{"type":"function_call_output","call_id":"call_par_2","output":"B"}])",
			"tool results in order, is_error not carried, type matched without case"},
		{TEXT(R"({"role":"user","content":[{"type":"tool_result","content":[{"type":"text","text":"x"}]}]})"),
			R"([{"type":"function_call_output","call_id":"","output":""}])", "block content and missing id read as empty"},
		{TEXT(R"({"role":"assistant","content":[{"type":"text","text":"I will help you"}]})"), R"([{"role":"assistant","content":"I will help you"}])", "assistant text"},
		{TEXT(R"({"role":"Assistant","content":[{"type":"tool_use","id":"call_A","name":"a","input":{}},{"type":"text","text":"T"},{"type":"tool_use","id":"call_B","name":"b"}]})"),
			R"([{"role":"assistant","content":"T"},{"type":"function_call","call_id":"call_A","name":"a","arguments":"{}"},{"type":"function_call","call_id":"call_B","name":"b","arguments":"{}"}])",
			"text first, then calls; missing input is {}"},
		{TEXT(R"({"role":"assistant","content":[{"type":"thinking","thinking":"hmm","signature":"sig"},{"type":"text","text":"OK, reading now"},
			{"type":"tool_use","id":"call_abc123","name":"read_blueprint","input":{"blueprint_name":"BP_Enemy","mode":"describe"}}]})"),
			R"([{"role":"assistant","content":"OK, reading now"},{"type":"function_call","call_id":"call_abc123","name":"read_blueprint","arguments":"{\"blueprint_name\":\"BP_Enemy\",\"mode\":\"describe\"}"}])",
			"thinking dropped; arguments compact and in order"},
		{TEXT(R"({"role":"assistant","content":[{"type":"text","text":"A"},{"type":"text","text":""},{"type":"text","text":"B"}]})"),
			R"([{"role":"assistant","content":"A\n\nB"}])", "an empty block after text still adds a line feed"},
		{TEXT(R"({"role":"assistant","content":[{"type":"text","text":""},{"type":"text","text":"B"}]})"), R"([{"role":"assistant","content":"B"}])", "empty first block adds nothing"},
		{TEXT(R"({"role":"assistant","content":[{"type":"text","text":"A"},{"type":"text","text":""}]})"), R"([{"role":"assistant","content":"A\n"}])", "trailing line feed"},
		{TEXT(R"({"role":"assistant","content":[{"type":"tool_use","id":"call_1","name":"a","input":"text"}]})"),
			R"([{"type":"function_call","call_id":"call_1","name":"a","arguments":"{}"}])", "non-object input"},
		{TEXT(R"({"role":"assistant","content":"plain string"})"), R"([])", "assistant string content"},
		{TEXT(R"({"role":"assistant","content":[]})"), R"([])", "empty assistant content"},
		{TEXT(R"({"role":"assistant","content":[{"type":"thinking","thinking":"t"},{"type":"redacted_thinking","data":"x"}]})"), R"([])", "only reasoning"},
		{TEXT(R"({"role":"user"})"), R"([])", "user without content"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(TranslateToJson(Case.Message), NormalizedJson(FString(TEXT("{\"items\":")) + UTF8_TO_TCHAR(Case.ExpectedItems) + TEXT("}")));
	}
}

TEST(OpenAIProviderTest, TranslationLogsWhatItCannotCarry)
{
	// This one capture spans the whole test, so the counts below are totals over the messages
	// translated up to that point.
	FLogCapture Log;
	// The id is checked before the name, and a block is dropped at the first failure. The second
	// block lacks both but logs only the id error, which gives two id errors and one name error
	// for three dropped blocks. The fourth block shows that earlier failures do not stop the rest
	// of the message.
	EXPECT_EQ(TranslateToJson(TEXT(R"({"role":"assistant","content":[{"type":"tool_use","name":"x"},{"type":"tool_use","id":"","name":""},
		{"type":"tool_use","id":"call_2"},{"type":"tool_use","id":"call_3","name":"ok","input":{"a":1}}]})")),
		NormalizedJson(TEXT(R"({"items":[{"type":"function_call","call_id":"call_3","name":"ok","arguments":"{\"a\":1}"}]})")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("FOpenAIProvider: tool_use block missing 'id' field — skipping (cannot round-trip)")), 2);
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("FOpenAIProvider: tool_use block missing 'name' field — skipping")), 1);

	EXPECT_EQ(TranslateToJson(TEXT(R"({"role":"system","content":"Rules"})")), R"({"items":[]})");
	EXPECT_EQ(TranslateToJson(TEXT(R"({"content":"No role"})")), R"({"items":[]})");
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIProvider::TranslateMessage: unknown role 'system' — skipping")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIProvider::TranslateMessage: unknown role '' — skipping")), 1);

	// The array already holds a value, so a count of 1 afterwards shows that a null message
	// neither adds an item nor clears what the caller had gathered.
	TArray<TSharedPtr<FJsonValue>> Items = {MakeShared<FJsonValueString>(TEXT("kept"))};
	FOpenAIProvider::TranslateMessage(nullptr, Items);
	EXPECT_EQ(Items.Num(), 1);
	// A null object and an empty one give the same text, so a caller always gets a valid JSON
	// object but cannot tell the two apart.
	EXPECT_EQ(U8(FOpenAIProvider::SerializeJsonObject(nullptr)), "{}");
	EXPECT_EQ(U8(FOpenAIProvider::SerializeJsonObject(MakeShared<FJsonObject>())), "{}");
}

TEST(OpenAIProviderTest, RoutesApiAndCodexModelsToTheirEndpointsAndKeys)
{
	// The machine running the tests may have these variables set, which would change the endpoint
	// or add header lines. The first half of the test needs them absent.
	FScopedEnvironmentVariable NoOrganization(TEXT("OPENAI_ORG_ID"), nullptr);
	FScopedEnvironmentVariable NoProject(TEXT("OPENAI_PROJECT_ID"), nullptr);
	FScopedEnvironmentVariable NoBase(TEXT("OPENAI_BASE_URL"), nullptr);
	const FOpenAIProvider Provider;
	FOrlixAIAgentConfig Config;
	// Every URL and key has a value of its own, so a mix-up shows in the result. The Anthropic
	// values must not turn up in any expectation below.
	Config.AnthropicBaseUrl = TEXT("https://anthropic.invalid");
	Config.AnthropicApiKey = TEXT("sk-ant");
	Config.OpenAIApiKey = TEXT("sk-openai");
	Config.CodexProxyUrl = TEXT("http://127.0.0.1:9999");
	Config.CodexProxyKey = TEXT("proxy-key");

	Config.Model = TEXT("gpt-4o");
	EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "https://api.openai.com/v1/responses");
	EXPECT_EQ(HeaderLines(Config), std::vector<std::string>({"Authorization: Bearer sk-openai"}));
	Config.Model = TEXT("gpt-5.5");
	EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "https://api.openai.com/v1/responses") << "the proxy URL is for Codex ids only";
	Config.Model = TEXT("gpt-5.5-codex");
	EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "http://127.0.0.1:9999/v1/responses");
	EXPECT_EQ(HeaderLines(Config), std::vector<std::string>({"Authorization: Bearer proxy-key"}));
	// With no proxy URL set, the one from a default configuration is used. The expectation reads
	// it from there, so a changed default does not break this test.
	Config.CodexProxyUrl.Empty();
	EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), U8(FOrlixAIAgentConfig().CodexProxyUrl + TEXT("/v1/responses")));

	Config.Model = TEXT("gpt-4o");
	Config.OpenAIApiKey.Empty();
	EXPECT_EQ(HeaderLines(Config), std::vector<std::string>({"Authorization: Bearer "})) << "no other key stands in for a missing one";

	// These guards cover the same three variables as the ones at the top. Locals are destroyed in
	// reverse order, so these end first and the outer ones after them; keep them nested that way.
	FScopedEnvironmentVariable Base(TEXT("OPENAI_BASE_URL"), TEXT("http://127.0.0.1:9200/"));
	FScopedEnvironmentVariable Organization(TEXT("OPENAI_ORG_ID"), TEXT("org-123"));
	FScopedEnvironmentVariable Project(TEXT("OPENAI_PROJECT_ID"), TEXT("proj_456"));
	EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "http://127.0.0.1:9200//v1/responses") << "the base is used as it stands";
	// The organization and project lines come after the authorization line, in this order, and
	// each is there only when its variable is set. Codex models get them as well, as the last
	// header check shows.
	EXPECT_EQ(HeaderLines(Config), std::vector<std::string>({"Authorization: Bearer ", "OpenAI-Organization: org-123", "OpenAI-Project: proj_456"}));
	Config.Model = TEXT("gpt-5.4-codex");
	// Has to be set again because it was emptied above to test the default.
	Config.CodexProxyUrl = TEXT("http://127.0.0.1:9999");
	EXPECT_EQ(U8(Provider.GetEndpointUrl(Config)), "http://127.0.0.1:9999/v1/responses") << "OPENAI_BASE_URL is not used for Codex";
	EXPECT_EQ(HeaderLines(Config), std::vector<std::string>({"Authorization: Bearer proxy-key", "OpenAI-Organization: org-123", "OpenAI-Project: proj_456"}));
	EXPECT_EQ(U8(Provider.GetName()), "openai");
	EXPECT_EQ(Provider.CacheTtlSeconds(), 300);
}

TEST(OpenAIProviderTest, ErrorBodiesFillTypeMessageAndOverflowNumbers)
{
	struct FCase
	{
		int32 Status;
		const TCHAR* Body;
		const char* ExpectedType;
		const char* ExpectedMessage;
		int32 ExpectedInputTokens;
		int32 ExpectedContextLimit;
		EAnthropicCallResult ExpectedResult;
		const char* Why;
	};
	// ErrorType takes the error's "code" and falls back to its "type" when the code is null. This
	// matters for the two 429 rows: both messages speak of an exceeded quota, and the code decides
	// between a retry (rate_limit_exceeded) and a fatal result (insufficient_quota). In the first
	// row the message supplies both numbers, 128000 as the limit and 130000 as the input size.
	const FCase Cases[] = {
		{400, TEXT(R"({"error":{"message":"This model's maximum context length is 128000 tokens. However, your messages resulted in 130000 tokens.","type":"invalid_request_error","param":"messages","code":"context_length_exceeded"}})"),
			"context_length_exceeded", "This model's maximum context length is 128000 tokens. However, your messages resulted in 130000 tokens.", 130000, 128000,
			EAnthropicCallResult::MaxTokensOverflow, "both numbers of a context overflow"},
		{400, TEXT(R"({"error":{"message":"This model's maximum context length is 128000 tokens.","type":"invalid_request_error","code":null}})"),
			"invalid_request_error", "This model's maximum context length is 128000 tokens.", -1, 128000,
			EAnthropicCallResult::MaxTokensOverflow, "the type stands in for a missing code; the input size stays"},
		{429, TEXT(R"({"error":{"message":"Rate limit reached. You exceeded your current quota for this minute.","type":"requests","code":"rate_limit_exceeded"}})"),
			"rate_limit_exceeded", "Rate limit reached. You exceeded your current quota for this minute.", -1, -1,
			EAnthropicCallResult::RetryableError, "rate limits are retried whatever the message says"},
		{429, TEXT(R"({"error":{"message":"You exceeded your current quota, please check your plan and billing details.","type":"insufficient_quota","code":"insufficient_quota"}})"),
			"insufficient_quota", "You exceeded your current quota, please check your plan and billing details.", -1, -1,
			EAnthropicCallResult::FatalError, "a spent quota is fatal"},
		{401, TEXT(R"({"error":{"type":"invalid_request_error","code":"invalid_api_key"}})"), "invalid_api_key", "", -1, -1,
			EAnthropicCallResult::FatalError, "a missing message is written as empty"},
		{500, TEXT(R"({"detail":"upstream failure"})"), "preset", "preset", -1, -1, EAnthropicCallResult::RetryableError, "no error object changes nothing"},
	};
	const FOpenAIProvider Provider;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FAnthropicCallOutcome Outcome;
		Outcome.HttpStatus = Case.Status;
		// The preset values tell a field that was written from one that was left alone: a missing
		// message overwrites "preset" with an empty string, while a body without an error object
		// leaves both texts and both -1 values in place.
		Outcome.ErrorType = TEXT("preset");
		Outcome.ErrorMessage = TEXT("preset");
		Outcome.OverflowInputTokens = -1;
		Outcome.OverflowContextLimit = -1;
		FLogCapture Log;
		Provider.ParseErrorBody(ParseJsonObject(Case.Body), Outcome);
		EXPECT_EQ(U8(Outcome.ErrorType), Case.ExpectedType);
		EXPECT_EQ(U8(Outcome.ErrorMessage), Case.ExpectedMessage);
		EXPECT_EQ(Outcome.OverflowInputTokens, Case.ExpectedInputTokens);
		EXPECT_EQ(Outcome.OverflowContextLimit, Case.ExpectedContextLimit);
		EXPECT_FALSE(Outcome.Response.IsValid()) << "the OpenAI body is not kept";
		EXPECT_EQ(Outcome.HttpStatus, Case.Status);
		// Classifies the fields that ParseErrorBody has just filled, so the test covers the two
		// steps together: a change in what goes into ErrorType can turn a retry into a fatal
		// error.
		EXPECT_EQ(FOrlixAIAgent::ClassifyCallOutcome(0, Outcome.HttpStatus, Outcome.ErrorType, Outcome.ErrorMessage, false), Case.ExpectedResult);
		// The expected count is derived from the body text: one warning if it has no "error" key,
		// as in the last row, and none otherwise.
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIProvider::ParseErrorBody: no 'error' object in response body")),
			FString(Case.Body).Contains(TEXT("\"error\"")) ? 0 : 1);
	}
}

TEST(OpenAIProviderTest, StreamStateFoldsSingleEvents)
{
	FLogCapture Log;
	// One state receives all the events below, so each feed builds on the earlier ones and the
	// final response shows their combined effect.
	const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = FOpenAIProvider().CreateStreamState();
	FString Message = TEXT("untouched");
	FString Code = TEXT("untouched");
	EXPECT_EQ(Feed(*State, TEXT("RESPONSE.OUTPUT_TEXT.DELTA"), TEXT(R"({"delta":"Hi"})")), "Hi") << "event types ignore case";
	EXPECT_EQ(Feed(*State, TEXT("response.output_text.delta"), TEXT(R"({"text":"no delta"})")), "<none>");
	EXPECT_EQ(Feed(*State, TEXT("response.output_item.added"), TEXT(R"({"item":{"type":"web_search_call","id":"ws_1"}})")), "<none>");
	EXPECT_EQ(Feed(*State, TEXT("response.output_item.done"), TEXT(R"({"item":{"type":"web_search_call","id":"ws_1"}})")), "<none>");
	Feed(*State, TEXT("response.output_text.done"), TEXT("{}"));
	Feed(*State, TEXT("response.output_item.done"), TEXT(R"({"item":{"type":"message"}})"));
	Feed(*State, TEXT("response.output_item.added"), TEXT(R"({"item":{"type":"function_call","call_id":"call_x","name":"f","arguments":""}})"));
	Feed(*State, TEXT("response.function_call_arguments.delta"), TEXT(R"({"delta":"NOT VALID JSON"})"));
	// The finished item brings empty arguments, so the text gathered from the delta is used
	// instead. That is why the warning quotes NOT VALID JSON although this event does not contain
	// it. The call is kept with an empty input.
	Feed(*State, TEXT("response.output_item.done"), TEXT(R"({"item":{"type":"function_call","call_id":"call_x","name":"f","arguments":""}})"));
	Feed(*State, TEXT("response.output_item.done"), TEXT(R"({"item":{"type":"function_call","call_id":"","name":"f","arguments":"{}"}})"));
	Feed(*State, TEXT("response.output_item.done"), TEXT(R"({"item":{"type":"function_call","call_id":"call_y","arguments":"{}"}})"));
	// This call was never announced by an output_item.added event, yet the done event alone is
	// enough to record it. Its empty arguments become an empty input without a warning.
	Feed(*State, TEXT("response.output_item.done"), TEXT(R"({"item":{"type":"function_call","call_id":"call_z","name":"g","arguments":""}})"));
	Feed(*State, TEXT("response.reasoning_summary_text.done"), TEXT("{}"));
	Feed(*State, TEXT("response.created"), TEXT(R"({"response":{"id":"resp_1"}})"));
	// Starts out non-empty so that the check after the call proves that ProcessEvent clears the
	// text even when it gets null data and returns false.
	FString Delta = TEXT("stale");
	EXPECT_FALSE(State->ProcessEvent(TEXT("response.output_text.delta"), nullptr, Delta));
	EXPECT_TRUE(Delta.IsEmpty());
	EXPECT_TRUE(State->HasStreamError(Message, Code)) << "no terminal event yet: the stream has not finished";
	Feed(*State, TEXT("response.completed"), TEXT("{}"));
	// The previous HasStreamError call reported an error and may have written to Message, so it is
	// reset before checking that a finished stream leaves it alone.
	Message = TEXT("untouched");
	EXPECT_FALSE(State->HasStreamError(Message, Code));
	EXPECT_EQ(U8(Message), "untouched");

	// Blocks stand in the order their events came, so the empty thinking block is last. The calls
	// without an id or a name are missing, the stop reason is tool_use because calls were
	// recorded, and the usage is all zeros because no event carried any.
	EXPECT_EQ(ToJson(State->BuildResponseJson()), NormalizedJson(TEXT(R"({"content":[{"type":"text","text":"Hi"},
		{"type":"tool_use","id":"call_x","name":"f","input":{}},{"type":"tool_use","id":"call_z","name":"g","input":{}},
		{"type":"thinking","thinking":""}],"stop_reason":"tool_use",
		"usage":{"input_tokens":0,"output_tokens":0,"cache_read_input_tokens":0,"cache_creation_input_tokens":0}})")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIStreamState: response.output_text.delta missing 'delta' field — skipping")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
		TEXT("FOpenAIStreamState: failed to parse function_call arguments as JSON — using empty input. args='NOT VALID JSON'")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("failed to parse")), 1) << "empty arguments are not reported";
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIStreamState: output_item.done function_call missing call_id — skipping")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIStreamState: output_item.done function_call missing name — skipping")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIStreamState::ProcessEvent: null Data for event 'response.output_text.delta' — skipping")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("FOpenAIStreamState: unhandled event type 'response.created' — skipping")), 1);
}

// A function call's arguments are read as a tool input is: text nested deeper than 64 levels is no input.
TEST(OpenAIProviderTest, ArgumentsNestedDeeperThan64LevelsReadAsAnEmptyInput)
{
	// The two cases sit on either side of the limit: 64 levels come back unchanged, while 65 give
	// an empty input and one warning.
	const TPair<FString, std::string> Cases[] = {{NestedJson(64), U8(NestedJson(64))}, {NestedJson(65), "{}"}};
	for (const TPair<FString, std::string>& Case : Cases)
	{
		FLogCapture Log;
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = FOpenAIProvider().CreateStreamState();
		TSharedRef<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("type"), TEXT("function_call"));
		Item->SetStringField(TEXT("call_id"), TEXT("call_1"));
		Item->SetStringField(TEXT("name"), TEXT("f"));
		Item->SetStringField(TEXT("arguments"), Case.Key);
		TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetObjectField(TEXT("item"), Item);
		FString Delta;
		// The whole call arrives in this single event, with no fragments before it and no terminal
		// event after it; the response can be built all the same.
		State->ProcessEvent(TEXT("response.output_item.done"), Data, Delta);
		const TSharedPtr<FJsonObject> Response = State->BuildResponseJson();
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		// Fatal checks, because the lines below dereference Content and read its first element. A
		// failure here ends the whole test, not just this case.
		ASSERT_TRUE(Response->TryGetArrayField(TEXT("content"), Content));
		ASSERT_EQ(Content->Num(), 1);
		EXPECT_EQ(ToJson((*Content)[0]->AsObject()->GetObjectField(TEXT("input"))), Case.Value);
		// An expected value of "{}" marks the case that must fail to parse, so the same field
		// decides whether a warning is due.
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("failed to parse function_call arguments")), Case.Value == "{}" ? 1 : 0);
	}
}

TEST(OpenAIProviderTest, RepeatedDoneEventsCloseACallOnce)
{
	FLogCapture Log;
	// The recording holds a repeated done event for one call. The repeat must be logged and must
	// not add a second tool_use block for the same call.
	const FStreamReplay Replay = ReplayStream(FOpenAIProvider(), LoadFixture(TEXT("Providers/openai_reasoning_tool_calls.sse")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("FOpenAIStreamState: output_item.done repeated for function_call 'call_AbCdEf_123-456' — skipping")), 1);
	int32 ToolUses = 0;
	for (const TSharedPtr<FJsonValue>& Block : Replay.Response->GetArrayField(TEXT("content")))
	{
		ToolUses += Block->AsObject()->GetStringField(TEXT("type")) == TEXT("tool_use") ? 1 : 0;
	}
	// FString's == ignores case, so matching ids with it would merge these two calls into one and
	// leave a count of 1.
	EXPECT_EQ(ToolUses, 2) << "ids that differ only in case are different calls";
}

TEST(OpenAIProviderTest, LastTerminalEventDecidesTheStopReason)
{
	struct FCase
	{
		std::vector<const TCHAR*> Events;
		const char* ExpectedStopReason;
		bool bStreamError;
	};
	const TCHAR* const Completed = TEXT("response.completed");
	const TCHAR* const Incomplete = TEXT("response.incomplete");
	const TCHAR* const Failed = TEXT("response.failed");
	// A failure is remembered: an incomplete event after it sets the stop reason to max_tokens,
	// but the stream error stays. In the other order the failure puts the stop reason back to
	// end_turn. A completed event does not do that, so incomplete followed by completed still
	// gives max_tokens.
	const FCase Cases[] = {
		{{Incomplete, Completed}, "max_tokens", false},
		{{Failed, Incomplete}, "max_tokens", true},
		{{Incomplete, Failed}, "end_turn", true},
		{{Completed}, "end_turn", false},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = FOpenAIProvider().CreateStreamState();
		for (const TCHAR* Event : Case.Events)
		{
			// Every event gets the same data, which has usage but no error details, so the outcome
			// depends only on the event types and their order.
			Feed(*State, Event, TEXT(R"({"response":{"usage":{"input_tokens":5}}})"));
		}
		FString Message = TEXT("untouched");
		FString Code = TEXT("untouched");
		EXPECT_EQ(State->HasStreamError(Message, Code), Case.bStreamError);
		if (Case.bStreamError)
		{
			// Both texts start as "untouched", so a lone separator proves that the message and the
			// code were each overwritten with an empty string.
			EXPECT_EQ(U8(Message + TEXT("|") + Code), "|") << "a failure without message or code reports empty strings";
		}
		EXPECT_EQ(U8(State->BuildResponseJson()->GetStringField(TEXT("stop_reason"))), Case.ExpectedStopReason);
	}
}
