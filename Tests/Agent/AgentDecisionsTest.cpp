// The agent's pure decisions: turn action, error test, mutation outcome, call classification, retry delays,
// user-facing errors, the curl argument text and endpoint check, and the data-object extraction.

#include "AgentTestSupport.h"
#include "StringPrinters.h"

using namespace AgentTest;

// Each row runs with a continuation limit of 3, the last argument of the call below. Only a reply
// cut off by max_tokens uses that limit; the other stop reasons give the same action whatever the
// count.
TEST(AgentDecisionsTest, TurnDecisionTable)
{
	struct FCase
	{
		const TCHAR* StopReason;
		int32 ToolCalls;
		// Continuations already made in this run, compared with the limit of 3: 2 still allows one
		// more, 3 does not, and 5 must also stop, so an exact equality test would not be enough.
		int32 Made;
		ETurnAction Expected;
		const char* Why;
	};
	// The stop reason and the call count decide together. A call runs under tool_use or max_tokens
	// but not under end_turn, and tool_use without a call ends the turn. The max_tokens row with
	// one call and 3 continuations made fixes the order: calls are looked at before the limit,
	// otherwise that row would give Done.
	const FCase Cases[] = {
		{TEXT("tool_use"), 1, 0, ETurnAction::ExecuteTools, "a tool call with tool_use"},
		{TEXT("TOOL_USE"), 1, 0, ETurnAction::ExecuteTools, "stop reasons ignore case"},
		{TEXT("tool_use"), 0, 0, ETurnAction::Done, "tool_use without a call"},
		{TEXT("end_turn"), 0, 0, ETurnAction::Done, "a plain end"},
		{TEXT("end_turn"), 2, 0, ETurnAction::Done, "calls under end_turn are not run"},
		{TEXT("max_tokens"), 0, 0, ETurnAction::ContinueTruncated, "cut off, first continuation"},
		{TEXT("max_tokens"), 0, 2, ETurnAction::ContinueTruncated, "cut off, below the limit"},
		{TEXT("max_tokens"), 0, 3, ETurnAction::Done, "limit reached"},
		{TEXT("max_tokens"), 0, 5, ETurnAction::Done, "past the limit"},
		{TEXT("max_tokens"), 1, 3, ETurnAction::ExecuteTools, "a cut-off reply with a call runs it"},
		{TEXT("pause_turn"), 0, 0, ETurnAction::Done, "pause_turn ends"},
		{TEXT(""), 0, 0, ETurnAction::Done, "no stop reason"},
	};
	for (const FCase& Case : Cases)
	{
		// All rows share one expectation line, so the trace is what tells a failing row from the
		// others.
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FOrlixAIAgent::DecideTurnAction(Case.StopReason, Case.ToolCalls, Case.Made, 3), Case.Expected);
	}
}

// The two halves belong together: the first decides from the result text whether a tool call
// failed, the second turns such a flag, with two others, into what is recorded about a mutation.
TEST(AgentDecisionsTest, ToolResultErrorTestAndMutationOutcome)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bError;
		const char* Why;
	};
	// The rows pin a text search rather than a JSON parse. The failure marker matches with zero or
	// one blank after the colon and in any case, so valid JSON with two blanks there is not seen
	// as an error. Code that writes tool results must keep to the first two spacings.
	const FCase Cases[] = {
		{TEXT("<tool_use_error>{\"success\": true, \"rolled_back\": true}</tool_use_error>"), true, "the wrapper wins over success true"},
		{TEXT("{\"success\":false}"), true, "no blank"},
		{TEXT("{\"success\": false}"), true, "one blank"},
		{TEXT("{\"SUCCESS\": FALSE}"), true, "case ignored"},
		{TEXT("{\"success\": true, \"data\": {}}"), false, "a plain success"},
		{TEXT("not json at all"), false, "plain text"},
		{TEXT("{\"success\":  false}"), false, "two blanks are not a marker"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FOrlixAIAgent::IsToolResultError(Case.Text), Case.bError);
	}
	// Without the first flag the outcome is NotAMutation, so the later flags cannot turn a call
	// that changes nothing into a failure record.
	EXPECT_EQ(FOrlixAIAgent::ClassifyMutationOutcome(false, false, false), EMutationOutcome::NotAMutation);
	// The second flag cancels the first, and the next line shows that it does so even when the
	// third flag is set.
	EXPECT_EQ(FOrlixAIAgent::ClassifyMutationOutcome(true, true, false), EMutationOutcome::NotAMutation);
	EXPECT_EQ(FOrlixAIAgent::ClassifyMutationOutcome(true, true, true), EMutationOutcome::NotAMutation);
	// Once the first flag is set and the second is not, the third alone chooses between recording
	// a failure and clearing one.
	EXPECT_EQ(FOrlixAIAgent::ClassifyMutationOutcome(true, false, true), EMutationOutcome::FailedRecord);
	EXPECT_EQ(FOrlixAIAgent::ClassifyMutationOutcome(true, false, false), EMutationOutcome::SucceededClear);
}

TEST(AgentDecisionsTest, CallClassificationTable)
{
	struct FCase
	{
		// The curl exit code. It matters when no HTTP status arrived: 6 and 7 mean the host was
		// not resolved or not connected to, 28 is a time-out and 35 a failed TLS handshake.
		int32 Exit;
		// The HTTP status, with 0 standing for a transfer that brought no response.
		int32 Status;
		const TCHAR* Type;
		const TCHAR* Message;
		bool bAborted;
		EAnthropicCallResult Expected;
		const char* Why;
	};
	using R = EAnthropicCallResult;
	// Status alone does not settle the result. 429 is retried for a rate limit but fatal for a
	// spent quota, as waiting does not refill it, and 400 splits into three results by error type
	// and message text. Exit code 28 is retried with status 0 but fatal with status 200. The last
	// row has an otherwise retryable 529, which shows that the abort flag is stronger than the
	// status.
	const FCase Cases[] = {
		{0, 529, TEXT("overloaded_error"), TEXT(""), false, R::RetryableError, "overloaded"},
		{0, 500, TEXT("api_error"), TEXT(""), false, R::RetryableError, "server error"},
		{0, 429, TEXT("rate_limit_error"), TEXT(""), false, R::RetryableError, "rate limit"},
		{0, 502, TEXT(""), TEXT(""), false, R::RetryableError, "gateway page"},
		{0, 408, TEXT(""), TEXT(""), false, R::RetryableError, "request timeout"},
		{0, 409, TEXT(""), TEXT(""), false, R::RetryableError, "conflict"},
		{0, 400, TEXT("invalid_request_error"), TEXT("bad json"), false, R::FatalError, "plain 400"},
		{0, 401, TEXT("authentication_error"), TEXT(""), false, R::FatalError, "401"},
		{0, 403, TEXT(""), TEXT(""), false, R::FatalError, "403"},
		{0, 404, TEXT(""), TEXT(""), false, R::FatalError, "404"},
		{0, 400, TEXT("invalid_request_error"), TEXT("prompt is too long: 200001 tokens > 200000 maximum"), false, R::PromptTooLong, "prompt too long"},
		{0, 400, TEXT("invalid_request_error"), TEXT("input length and `max_tokens` exceed context limit: 195000 + 8192 > 200000"), false, R::MaxTokensOverflow, "overflow"},
		{0, 400, TEXT("context_length_exceeded"), TEXT(""), false, R::MaxTokensOverflow, "OpenAI overflow code"},
		{0, 400, TEXT("invalid_request_error"), TEXT("This model's maximum context length is 128000 tokens."), false, R::MaxTokensOverflow, "maximum context length"},
		{0, 429, TEXT("rate_limit_exceeded"), TEXT(""), false, R::RetryableError, "OpenAI rate limit"},
		{0, 429, TEXT("insufficient_quota"), TEXT(""), false, R::FatalError, "spent quota"},
		{35, 0, TEXT(""), TEXT(""), false, R::RetryableError, "TLS failure"},
		{6, 0, TEXT(""), TEXT(""), false, R::NetworkUnreachable, "cannot resolve"},
		{7, 0, TEXT(""), TEXT(""), false, R::NetworkUnreachable, "cannot connect"},
		{28, 0, TEXT(""), TEXT(""), false, R::RetryableError, "time-out is not unreachable"},
		{28, 200, TEXT(""), TEXT(""), false, R::FatalError, "200 with a non-zero exit"},
		{0, 0, TEXT(""), TEXT(""), false, R::FatalError, "nothing at all"},
		{0, 529, TEXT("overloaded_error"), TEXT(""), true, R::FatalError, "an abort wins"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FOrlixAIAgent::ClassifyCallOutcome(Case.Exit, Case.Status, Case.Type, Case.Message, Case.bAborted), Case.Expected);
	}
	FOrlixAIAgentConfig Config;
	Config.MaxRetries = 7;
	// An unreachable host gets a single retry although the setting allows 7, so a user without a
	// connection soon sees the error.
	EXPECT_EQ(FOrlixAIAgent::GetMaxRetriesForResult(R::NetworkUnreachable, Config), 1);
	// The lookup gives the configured count even for Success and FatalError. It does not decide
	// whether a retry makes sense; that has to come from the result itself.
	for (const R Result : {R::Success, R::RetryableError, R::PromptTooLong, R::MaxTokensOverflow, R::FatalError})
	{
		EXPECT_EQ(FOrlixAIAgent::GetMaxRetriesForResult(Result, Config), 7);
	}
}

TEST(AgentDecisionsTest, RetryDelays)
{
	FOrlixAIAgentConfig Config;
	// Jitter is random, so it is switched off to let the table compare exact delays.
	Config.RetryJitter = 0.0;
	struct FCase
	{
		int32 Index;
		// Seconds the server asked for; a negative value means it gave none.
		double RetryAfter;
		double Expected;
	};
	// Without a server value the delay is 0.5 s doubled once per index: index 2 gives 0.5 * 4 = 2.
	// Index 10 would give 512 and is held at 32. A positive server value replaces the backoff in
	// both directions: 10 instead of 0.5 at index 0, and 0.5 instead of 4 at index 3. Zero falls
	// back to the backoff.
	const FCase Cases[] = {{0, -1.0, 0.5}, {1, -1.0, 1.0}, {2, -1.0, 2.0}, {10, -1.0, 32.0}, {0, 10.0, 10.0}, {3, 0.5, 0.5}, {0, 0.0, 0.5}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Index);
		EXPECT_DOUBLE_EQ(FOrlixAIAgent::ComputeRetryDelay(Case.Index, Config, Case.RetryAfter), Case.Expected);
	}
	// A base of 1 ms would give 0.001 s at index 0, so this reaches the lower bound.
	Config.RetryBaseDelayMs = 1.0;
	EXPECT_DOUBLE_EQ(FOrlixAIAgent::ComputeRetryDelay(0, Config, -1.0), 0.1) << "never below a tenth of a second";
	// Restores the default base delay as well as the default jitter, both of which were changed
	// above.
	Config = FOrlixAIAgentConfig();
	// The delay is random here, so many draws are checked against the range. Jitter only adds, by
	// at most a quarter: 0.5 * 1.25 = 0.625.
	for (int32 Draw = 0; Draw < 200; ++Draw)
	{
		const double Delay = FOrlixAIAgent::ComputeRetryDelay(0, Config, -1.0);
		EXPECT_GE(Delay, 0.5);
		EXPECT_LE(Delay, 0.625);
	}
}

// The model name selects the service that the message names, and a codex model additionally
// replaces the text of authentication errors.
TEST(AgentDecisionsTest, UserFacingErrorsNameTheRunsServiceWithTheCodexOverride)
{
	struct FCase
	{
		EAnthropicCallResult Result;
		int32 Status;
		const TCHAR* Type;
		const TCHAR* Message;
		const TCHAR* Model;
		const char* ExpectedMessage;
		std::vector<std::string> ExpectedSuggestions;
	};
	using R = EAnthropicCallResult;
	// Overload is recognised by either sign: the error type with status 200, or status 529 with an
	// empty type. The proxy text needs both a codex model and an authentication error, each
	// matched in any case; the same 401 with plain gpt-5 keeps the service's own message. Errors
	// without a special text pass their message through unchanged.
	const std::vector<FCase> Cases = {
		{R::NetworkUnreachable, 0, TEXT("connection_error"), TEXT("x"), TEXT("claude-sonnet-4-6"), "Could not reach the Anthropic API. Check your internet connection.",
			{"Check your internet connection", "Verify api.anthropic.com is reachable"}},
		{R::RetryableError, 200, TEXT("overloaded_error"), TEXT("Overloaded"), TEXT("claude-sonnet-4-6"),
			"Claude is overloaded right now. This isn't your fault — please try again in a moment.", {"Wait a moment and retry", "Check status.anthropic.com"}},
		{R::FatalError, 529, TEXT(""), TEXT(""), TEXT("claude-sonnet-4-6"), "Claude is overloaded right now. This isn't your fault — please try again in a moment.",
			{"Wait a moment and retry", "Check status.anthropic.com"}},
		{R::RetryableError, 500, TEXT("api_error"), TEXT("Internal"), TEXT("claude-sonnet-4-6"), "Internal", {"Try again later"}},
		{R::FatalError, 401, TEXT("authentication_error"), TEXT("Authentication failed"), TEXT("claude-sonnet-4-6"), "Authentication failed",
			{"Check API key", "Reduce prompt size", "Try again later"}},
		{R::PromptTooLong, 400, TEXT("invalid_request_error"), TEXT("prompt is too long: 200001 > 200000"), TEXT("claude-sonnet-4-6"), "prompt is too long: 200001 > 200000",
			{"Check API key", "Reduce prompt size", "Try again later"}},
		{R::FatalError, 401, TEXT("invalid_api_key"), TEXT("bad key"), TEXT("gpt-5.3-codex"),
			"Codex Proxy rejected the request. Check that ORLIXAI_CODEX_PROXY_URL points to the proxy and ORLIXAI_CODEX_PROXY_KEY matches the proxy dashboard key.",
			{"Use the Codex Proxy dashboard key, usually vqj", "Do not enter a random OpenAI key",
				"Fully restart Unreal Editor and the Epic Games Launcher after changing environment variables"}},
		{R::FatalError, 400, TEXT("AUTH_failed"), TEXT("no"), TEXT("GPT-5-CODEX"), "Codex Proxy rejected the request. Check that ORLIXAI_CODEX_PROXY_URL points to the proxy and ORLIXAI_CODEX_PROXY_KEY matches the proxy dashboard key.",
			{"Use the Codex Proxy dashboard key, usually vqj", "Do not enter a random OpenAI key",
				"Fully restart Unreal Editor and the Epic Games Launcher after changing environment variables"}},
		{R::FatalError, 401, TEXT("invalid_api_key"), TEXT("bad key"), TEXT("gpt-5"), "bad key", {"Check API key", "Reduce prompt size", "Try again later"}},
		// Another service's outage or address never reads as Anthropic's: each names itself and the variable that points at it.
		{R::RetryableError, 529, TEXT("overloaded_error"), TEXT("Overloaded"), TEXT("gpt-5"),
			"OpenAI is overloaded right now. This isn't your fault — please try again in a moment.", {"Wait a moment and retry"}},
		{R::RetryableError, 200, TEXT("overloaded_error"), TEXT("Overloaded"), TEXT("MiniMax-M2"),
			"MiniMax is overloaded right now. This isn't your fault — please try again in a moment.", {"Wait a moment and retry"}},
		{R::NetworkUnreachable, 0, TEXT("connection_error"), TEXT("x"), TEXT("gpt-5"),
			"Could not reach OpenAI at api.openai.com. Check your internet connection and OPENAI_BASE_URL.",
			{"Check your internet connection", "Verify api.openai.com is reachable", "Check OPENAI_BASE_URL"}},
		{R::NetworkUnreachable, 0, TEXT("connection_error"), TEXT("x"), TEXT("MiniMax-M2"),
			"Could not reach MiniMax at api.minimax.io. Check your internet connection and MINIMAX_BASE_URL.",
			{"Check your internet connection", "Verify api.minimax.io is reachable", "Check MINIMAX_BASE_URL"}},
		{R::NetworkUnreachable, 0, TEXT("connection_error"), TEXT("x"), TEXT("gpt-5.3-codex"),
			"Could not reach the Codex proxy at 127.0.0.1. Check your internet connection and ORLIXAI_CODEX_PROXY_URL.",
			{"Check your internet connection", "Verify 127.0.0.1 is reachable", "Check ORLIXAI_CODEX_PROXY_URL"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.ExpectedMessage);
		FAnthropicCallOutcome Outcome;
		Outcome.Result = Case.Result;
		Outcome.HttpStatus = Case.Status;
		Outcome.ErrorType = Case.Type;
		Outcome.ErrorMessage = Case.Message;
		FOrlixAIAgentConfig Config;
		Config.Model = Case.Model;
		const FUserFacingError Error = FOrlixAIAgent::BuildUserFacingErrorForRun(Outcome, Config);
		// The comparison is made on UTF-8 bytes, because some expected messages contain a dash
		// outside ASCII.
		EXPECT_EQ(U8(Error.Message), Case.ExpectedMessage);
		std::vector<std::string> Suggestions;
		for (const FString& Suggestion : Error.Suggestions)
		{
			Suggestions.push_back(U8(Suggestion));
		}
		// Comparing whole vectors also checks the order and the number of suggestions, so an extra
		// one fails the row.
		EXPECT_EQ(Suggestions, Case.ExpectedSuggestions);
	}
}

TEST(AgentDecisionsTest, CurlArgumentsQuoteEveryValueAndEndpointsAreChecked)
{
	// The path holds quotes and a backslash, and each must come out with a backslash before it or
	// the argument would end early. The expected text is a raw string, so its backslashes are
	// literal. "-H @-" makes curl read further headers from standard input, which keeps them out
	// of the argument text. The reply body goes to the -o file, leaving standard output to the
	// status code from -w.
	EXPECT_EQ(U8(FOrlixAIAgent::BuildCurlArguments(TEXT("https://api.example.com/v1/messages"), TEXT("/p/My \"Proj\"\\x/body.json"), TEXT("/p/reply.txt"))),
		R"(-q -sS --no-buffer --connect-timeout 10 --max-time 300 -X POST "https://api.example.com/v1/messages" -H "Content-Type: application/json" -H @- -d "@/p/My \"Proj\"\\x/body.json" -o "/p/reply.txt" -w "%{http_code}")");

	struct FCase
	{
		const TCHAR* Url;
		bool bAccepted;
		const char* Why;
	};
	// Plain http is accepted only for a loopback host, and that host must be the one curl would
	// really connect to. Hence the rows where loopback text stands in user info or merely begins a
	// longer name.
	const FCase Cases[] = {
		{TEXT("https://api.anthropic.com/v1/messages"), true, "https anywhere"},
		{TEXT("http://127.0.0.1:8080/v1/responses"), true, "loopback IPv4"},
		{TEXT("http://127.8.9.10/v1/responses"), true, "the whole 127/8 range"},
		{TEXT("HTTP://LOCALHOST:99/v1/messages"), true, "localhost in any case"},
		{TEXT("http://[::1]:8080/v1/messages"), true, "loopback IPv6"},
		{TEXT("http://models.example.com/v1/messages"), false, "remote plain http would send the key in clear"},
		{TEXT("http://127.0.0.1.evil.com/v1/messages"), false, "a host that only starts like loopback"},
		{TEXT("http://localhost@evil.com/v1"), false, "user info does not make a host loopback"},
		{TEXT("http:/models.example.com/v1/messages"), false, "one slash, which curl reads as plain http to the remote host"},
		{TEXT("http://a@b@127.0.0.1/v1"), false, "two \"@\": curl would not take 127.0.0.1 for the host"},
		{TEXT("ftp://example.com/x"), false, "not http(s)"},
		{TEXT("https://api.example.com/v1\" -o /tmp/x"), false, "a quote and blanks"},
		{TEXT("https://api.example.com/v1\n"), false, "a control character"},
		{TEXT("https:///v1/messages"), false, "no host"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The result is the error text itself, and an empty string means the endpoint is accepted.
		// The second argument is the name of the setting to mention in that text.
		const FString Problem = FOrlixAIAgent::CheckModelEndpoint(Case.Url, TEXT("OPENAI_BASE_URL"));
		EXPECT_EQ(Problem.IsEmpty(), Case.bAccepted) << U8(Problem);
		if (!Case.bAccepted)
		{
			EXPECT_TRUE(Problem.Contains(TEXT("OPENAI_BASE_URL"))) << "the error names the setting";
		}
	}
}

TEST(AgentDecisionsTest, ExtractJsonObjectTable)
{
	struct FCase
	{
		const TCHAR* Data;
		const char* Expected;
		const char* Why;
	};
	// The text is cut after the close brace that brings the depth back to zero. In the nested row
	// the depth runs 1, 2, 1, 0 and the final x is dropped. With a leading close brace it runs -1,
	// 0, -1, so no close brace lands on zero and the whole text is returned. Braces inside strings
	// do not count.
	const FCase Cases[] = {
		{TEXT("{\"a\":1} trailing"), "{\"a\":1}", "text after the object is dropped"},
		{TEXT("prefix {\"a\":{\"b\":2}}x"), "prefix {\"a\":{\"b\":2}}", "text before the first brace stays"},
		{TEXT("{\"s\":\"} { \\\" }\"}tail"), "{\"s\":\"} { \\\" }\"}", "braces in strings, also after an escaped quote"},
		{TEXT("}{\"a\":1}"), "}{\"a\":1}", "a leading close brace takes the depth below zero"},
		{TEXT("{\"open\":"), "{\"open\":", "no closing brace: the whole text"},
		{TEXT(""), "", "empty"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(U8(FAnthropicSSEParser::ExtractJsonObject(Case.Data)), Case.Expected);
	}
}

TEST(AgentDecisionsTest, PlanModeAllowList)
{
	// Names match in any case. The list is not limited to reading: exit_plan_mode must be on it,
	// or the agent could not call the tool that leaves the mode.
	for (const TCHAR* Tool : {TEXT("read_blueprint"), TEXT("SEARCH_ASSETS"), TEXT("get_references"), TEXT("inspect_class"), TEXT("search_nodes"), TEXT("read_source"),
			 TEXT("read_logs"), TEXT("discover_tools"), TEXT("enter_plan_mode"), TEXT("exit_plan_mode"), TEXT("update_todos"), TEXT("read_material"), TEXT("read_widget")})
	{
		EXPECT_TRUE(FOrlixAIAgent::IsToolAllowedInPlanMode(Tool)) << U8(Tool);
	}
	// The unknown name at the end shows that the check lists what is allowed. A newly added tool
	// is therefore refused in plan mode until it is put on the list.
	for (const TCHAR* Tool : {TEXT("write_blueprint"), TEXT("edit_blueprint"), TEXT("compile_blueprint"), TEXT("manage_blueprint"), TEXT("manage_components"),
			 TEXT("create_asset"), TEXT("manage_asset"), TEXT("no_such_tool")})
	{
		EXPECT_FALSE(FOrlixAIAgent::IsToolAllowedInPlanMode(Tool)) << U8(Tool);
	}
}
