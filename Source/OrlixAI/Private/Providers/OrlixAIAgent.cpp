/*
 * Turns what a user types for a model into a full id, then answers from fixed tables and substring
 * tests what that id costs, how much context it holds and which request fields it accepts. The
 * tables are built once and never change, and the functions here keep no other state. For a
 * request, ApplyModelRequestShape writes the model-dependent fields into the body and reports
 * through two flags what it wrote. BuildAnthropicBetaHeader needs those flags, so it has to run
 * afterwards with the same configuration. Separate helpers classify failed calls and convert the
 * thinking and effort settings to and from text.
 */
#include "OrlixAIAgent.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAILog.h"

// Model ids are matched without regard to case throughout: FString's search functions ignore case by default.

namespace
{
	// Used for ids that neither equal nor extend an entry of the context window table.
	constexpr int32 DefaultContextWindow = 200000;
	constexpr int32 MillionTokenContextWindow = 1000000;
	constexpr double TokensPerMillion = 1000000.0;

	// Contains still matches when something precedes the model name in the id; StartsWith does
	// not, which keeps short texts such as "o3" from matching in the middle of an unrelated id.
	enum class EModelMatch : uint8
	{
		Contains,
		StartsWith,
	};

	bool MatchesModel(const FString& ModelId, EModelMatch Match, const TCHAR* Text)
	{
		return Match == EModelMatch::Contains ? ModelId.Contains(Text) : ModelId.StartsWith(Text);
	}

	// The values are final ids: ResolveModelAlias returns them as they stand, without a second
	// lookup and without checking them against GetKnownModelIds. "codex" is absent because
	// ResolveModelAlias answers it before it looks here, so an entry for it would have no effect.
	const TMap<FString, FString>& GetAliasTable()
	{
		static const TMap<FString, FString> Aliases = {
			{TEXT("mythos"), TEXT("claude-mythos-5")},
			{TEXT("mythos-5"), TEXT("claude-mythos-5")},
			{TEXT("haiku"), TEXT("claude-haiku-4-5-20251001")},
			{TEXT("sonnet"), TEXT("claude-sonnet-4-6")},
			{TEXT("opus"), TEXT("claude-opus-4-8")},
			{TEXT("opus-4-8"), TEXT("claude-opus-4-8")},
			{TEXT("opus-4-7"), TEXT("claude-opus-4-7")},
			{TEXT("opus-4-6"), TEXT("claude-opus-4-6")},
			{TEXT("sonnet-1m"), TEXT("claude-sonnet-4-6")},
			{TEXT("opus-1m"), TEXT("claude-opus-4-6")},
			{TEXT("gpt5"), TEXT("gpt-5")},
			{TEXT("gpt5-mini"), TEXT("gpt-5-mini")},
			{TEXT("gpt5-nano"), TEXT("gpt-5-nano")},
			{TEXT("gpt5.4"), TEXT("gpt-5.4")},
			{TEXT("gpt5.5"), TEXT("gpt-5.5")},
			{TEXT("codex-5.4"), TEXT("gpt-5.4-codex")},
			{TEXT("codex-mini"), TEXT("gpt-5.4-mini-codex")},
			{TEXT("codex-spark"), TEXT("gpt-5.3-codex-spark")},
			{TEXT("m3"), TEXT("MiniMax-M3")},
			{TEXT("minimax"), TEXT("MiniMax-M3")},
			{TEXT("minimax-m3"), TEXT("MiniMax-M3")},
			{TEXT("m2.7"), TEXT("MiniMax-M2.7")},
			{TEXT("minimax-m2.7"), TEXT("MiniMax-M2.7")},
			{TEXT("minimax-m2.7-highspeed"), TEXT("MiniMax-M2.7-highspeed")},
		};
		return Aliases;
	}

	// Full ids that ResolveModelAlias accepts as typed. It compares whole strings, so an id with a
	// suffix, such as "claude-opus-4-8-1m", is refused although GetModelContextLimit has an answer
	// for it.
	const TArray<FString>& GetKnownModelIds()
	{
		static const TArray<FString> KnownIds = {
			TEXT("claude-mythos-5"), TEXT("claude-opus-4-8"), TEXT("claude-opus-4-7"), TEXT("claude-sonnet-4-6"),
			TEXT("claude-opus-4-6"), TEXT("claude-haiku-4-5-20251001"), TEXT("claude-haiku-4-5"),
			TEXT("claude-sonnet-4-5-20250929"), TEXT("claude-sonnet-4-5"), TEXT("claude-opus-4-5-20251101"),
			TEXT("claude-opus-4-5"), TEXT("claude-sonnet-4-20250514"), TEXT("claude-sonnet-4-0"),
			TEXT("claude-opus-4-20250514"), TEXT("claude-opus-4-0"), TEXT("claude-opus-4-1-20250805"),
			TEXT("claude-opus-4-1"), TEXT("claude-3-5-sonnet-20241022"), TEXT("claude-3-5-haiku-20241022"),
			TEXT("claude-3-opus-20240229"), TEXT("claude-3-haiku-20240307"),
			TEXT("gpt-5.5"), TEXT("gpt-5.4"), TEXT("gpt-5.4-mini"), TEXT("gpt-5.4-nano"), TEXT("gpt-5"),
			TEXT("gpt-5-mini"), TEXT("gpt-5-nano"), TEXT("gpt-5.5-codex"), TEXT("gpt-5.4-codex"),
			TEXT("gpt-5.4-mini-codex"), TEXT("gpt-5.3-codex-spark"), TEXT("o3"), TEXT("o4-mini"),
			TEXT("MiniMax-M3"), TEXT("MiniMax-M2.7"), TEXT("MiniMax-M2.7-highspeed"),
		};
		return KnownIds;
	}

	// GetModelContextLimit also uses the keys as prefixes, so an entry covers longer ids as well:
	// "gpt-5.3-codex" is what gives "gpt-5.3-codex-spark" its 272000. The order of the entries
	// does not matter.
	const TMap<FString, int32>& GetContextWindowTable()
	{
		static const TMap<FString, int32> Windows = {
			{TEXT("claude-mythos-5"), 1000000},
			{TEXT("claude-opus-4-8"), 1000000},
			{TEXT("claude-opus-4-7"), 1000000},
			{TEXT("claude-sonnet-4-6"), 1000000},
			{TEXT("claude-opus-4-6"), 1000000},
			{TEXT("MiniMax-M3"), 1000000},
			{TEXT("gpt-5.5"), 1050000},
			{TEXT("gpt-5.4"), 1050000},
			{TEXT("gpt-5.4-mini"), 400000},
			{TEXT("gpt-5.4-nano"), 400000},
			{TEXT("gpt-5-mini"), 400000},
			{TEXT("gpt-5-nano"), 400000},
			{TEXT("gpt-5"), 400000},
			{TEXT("gpt-5.3-codex"), 272000},
			{TEXT("MiniMax-M2.7"), 204800},
			{TEXT("MiniMax-M2.7-highspeed"), 204800},
			{TEXT("claude-haiku-4-5-20251001"), 200000},
			{TEXT("claude-haiku-4-5"), 200000},
			{TEXT("claude-sonnet-4-5-20250929"), 200000},
			{TEXT("claude-sonnet-4-5"), 200000},
			{TEXT("claude-opus-4-5-20251101"), 200000},
			{TEXT("claude-opus-4-5"), 200000},
			{TEXT("claude-sonnet-4-20250514"), 200000},
			{TEXT("claude-sonnet-4-0"), 200000},
			{TEXT("claude-opus-4-20250514"), 200000},
			{TEXT("claude-opus-4-0"), 200000},
			{TEXT("claude-opus-4-1-20250805"), 200000},
			{TEXT("claude-opus-4-1"), 200000},
			{TEXT("claude-3-5-sonnet-20241022"), 200000},
			{TEXT("claude-3-5-haiku-20241022"), 200000},
			{TEXT("claude-3-opus-20240229"), 200000},
			{TEXT("claude-3-haiku-20240307"), 200000},
			{TEXT("o3"), 200000},
			{TEXT("o4-mini"), 200000},
		};
		return Windows;
	}

	// GetModelDisplayName takes the first row that matches, so a row placed below a more general
	// one is never reached. "claude-opus-4-5-20251101" has to meet "opus-4-5" before "opus-4", or
	// it would be shown as "Opus 4".
	struct FDisplayNameRule
	{
		EModelMatch Match;
		const TCHAR* Text;
		const TCHAR* DisplayName;
	};

	// First match wins: specific versions come before their families, Codex ids before the plain GPT rules.
	constexpr FDisplayNameRule DisplayNameRules[] = {
		{EModelMatch::Contains, TEXT("mythos-5"), TEXT("Mythos 5")},
		{EModelMatch::Contains, TEXT("opus-4-8"), TEXT("Opus 4.8")},
		{EModelMatch::Contains, TEXT("opus-4-7"), TEXT("Opus 4.7")},
		{EModelMatch::Contains, TEXT("opus-4-6"), TEXT("Opus 4.6")},
		{EModelMatch::Contains, TEXT("opus-4-5"), TEXT("Opus 4.5")},
		{EModelMatch::Contains, TEXT("opus-4-1"), TEXT("Opus 4.1")},
		{EModelMatch::Contains, TEXT("opus-4"), TEXT("Opus 4")},
		{EModelMatch::Contains, TEXT("sonnet-4-6"), TEXT("Sonnet 4.6")},
		{EModelMatch::Contains, TEXT("sonnet-4-5"), TEXT("Sonnet 4.5")},
		{EModelMatch::Contains, TEXT("sonnet-4"), TEXT("Sonnet 4")},
		{EModelMatch::Contains, TEXT("haiku-4"), TEXT("Haiku 4.5")},
		{EModelMatch::Contains, TEXT("3-opus"), TEXT("Opus 3")},
		{EModelMatch::Contains, TEXT("3-5-sonnet"), TEXT("Sonnet 3.5")},
		{EModelMatch::Contains, TEXT("3-5-haiku"), TEXT("Haiku 3.5")},
		{EModelMatch::Contains, TEXT("gpt-5.5-codex"), TEXT("GPT-5.5 (Codex)")},
		{EModelMatch::Contains, TEXT("gpt-5.4-mini-codex"), TEXT("GPT-5.4 Mini (Codex)")},
		{EModelMatch::Contains, TEXT("gpt-5.4-codex"), TEXT("GPT-5.4 (Codex)")},
		{EModelMatch::Contains, TEXT("gpt-5.3-codex-spark"), TEXT("Codex Spark")},
		{EModelMatch::Contains, TEXT("codex"), TEXT("Codex")},
		{EModelMatch::StartsWith, TEXT("gpt-5.5"), TEXT("GPT-5.5")},
		{EModelMatch::StartsWith, TEXT("gpt-5.4-mini"), TEXT("GPT-5.4 Mini")},
		{EModelMatch::StartsWith, TEXT("gpt-5.4-nano"), TEXT("GPT-5.4 Mini")},
		{EModelMatch::StartsWith, TEXT("gpt-5.4"), TEXT("GPT-5.4")},
		{EModelMatch::StartsWith, TEXT("gpt-5-mini"), TEXT("GPT-5 Mini")},
		{EModelMatch::StartsWith, TEXT("gpt-5-nano"), TEXT("GPT-5 Mini")},
		{EModelMatch::StartsWith, TEXT("gpt-5"), TEXT("GPT-5")},
		{EModelMatch::StartsWith, TEXT("minimax-m3"), TEXT("MiniMax M3")},
		{EModelMatch::StartsWith, TEXT("minimax-m2.7-highspeed"), TEXT("MiniMax M2.7 Highspeed")},
		{EModelMatch::StartsWith, TEXT("minimax-m2.7"), TEXT("MiniMax M2.7")},
	};

	// One row of rates in US dollars per million tokens. GetModelCost picks between the two sets
	// on the caller's flag alone and does not ask ModelSupportsFastMode, which is why every row
	// has to fill in both. The initializers are positional and must follow the field order of
	// FModelCost.
	struct FPriceRule
	{
		EModelMatch Match;
		const TCHAR* Text;
		FModelCost Prices;
		/** Prices under the fast-mode flag; equal to Prices where the model has no fast prices. */
		FModelCost FastPrices;
	};

	// Serves the Sonnet 4 row and is also GetModelCost's answer for an id without a row, so
	// changing it changes the estimate for unknown models too.
	constexpr FModelCost SonnetPrices{3.0, 15.0, 0.3, 3.75};

	// First match wins; rows without fast prices repeat their normal prices.
	constexpr FPriceRule PriceRules[] = {
		{EModelMatch::Contains, TEXT("mythos-5"), {10.0, 50.0, 1.0, 12.5}, {10.0, 50.0, 1.0, 12.5}},
		{EModelMatch::Contains, TEXT("opus-4-8"), {5.0, 25.0, 0.5, 6.25}, {10.0, 50.0, 1.0, 12.5}},
		{EModelMatch::Contains, TEXT("opus-4-7"), {5.0, 25.0, 0.5, 6.25}, {5.0, 25.0, 0.5, 6.25}},
		{EModelMatch::Contains, TEXT("opus-4-6"), {5.0, 25.0, 0.5, 6.25}, {30.0, 150.0, 3.0, 37.5}},
		{EModelMatch::Contains, TEXT("opus-4"), {15.0, 75.0, 1.5, 18.75}, {15.0, 75.0, 1.5, 18.75}},
		{EModelMatch::Contains, TEXT("sonnet-4"), SonnetPrices, SonnetPrices},
		{EModelMatch::Contains, TEXT("haiku"), {1.0, 5.0, 0.1, 1.25}, {1.0, 5.0, 0.1, 1.25}},
		{EModelMatch::StartsWith, TEXT("gpt-5.5"), {5.0, 30.0, 0.5, 0.0}, {12.5, 75.0, 1.25, 0.0}},
		{EModelMatch::StartsWith, TEXT("gpt-5.4-mini"), {0.75, 4.5, 0.075, 0.0}, {1.5, 9.0, 0.15, 0.0}},
		{EModelMatch::StartsWith, TEXT("gpt-5.4-nano"), {0.75, 4.5, 0.075, 0.0}, {0.75, 4.5, 0.075, 0.0}},
		{EModelMatch::StartsWith, TEXT("gpt-5.4"), {2.5, 15.0, 0.25, 0.0}, {5.0, 30.0, 0.5, 0.0}},
		{EModelMatch::StartsWith, TEXT("gpt-5-mini"), {0.25, 2.0, 0.025, 0.0}, {0.25, 2.0, 0.025, 0.0}},
		{EModelMatch::StartsWith, TEXT("gpt-5-nano"), {0.25, 2.0, 0.025, 0.0}, {0.25, 2.0, 0.025, 0.0}},
		{EModelMatch::StartsWith, TEXT("gpt-5"), {1.25, 10.0, 0.125, 0.0}, {1.25, 10.0, 0.125, 0.0}},
		{EModelMatch::StartsWith, TEXT("o3"), {1.25, 10.0, 0.125, 0.0}, {1.25, 10.0, 0.125, 0.0}},
		{EModelMatch::StartsWith, TEXT("o4-mini"), {1.25, 10.0, 0.125, 0.0}, {1.25, 10.0, 0.125, 0.0}},
		{EModelMatch::StartsWith, TEXT("minimax-m3"), {0.3, 1.2, 0.06, 0.0}, {0.3, 1.2, 0.06, 0.0}},
		{EModelMatch::StartsWith, TEXT("minimax-m2.7-highspeed"), {0.6, 2.4, 0.06, 0.375}, {0.6, 2.4, 0.06, 0.375}},
		{EModelMatch::StartsWith, TEXT("minimax-m2.7"), {0.3, 1.2, 0.06, 0.375}, {0.6, 2.4, 0.06, 0.375}},
	};

	// These four tables are indexed by the numeric value of their enumeration, so entries must
	// stay in the order of the enumerators, and a new enumerator needs an entry in both the plain
	// and the display table.
	const TCHAR* const ThinkingModeStrings[] = {TEXT("disabled"), TEXT("enabled"), TEXT("adaptive")};
	const TCHAR* const ThinkingModeDisplayNames[] = {TEXT("Off"), TEXT("Budget"), TEXT("Adaptive")};
	// Read in both directions: EffortLevelToString indexes it to get the text sent in the request,
	// and StringToEffortLevel turns a matching index back into the enumeration value. Reordering
	// it would change both without a compile error.
	const TCHAR* const EffortLevelStrings[] = {TEXT("low"), TEXT("medium"), TEXT("high"), TEXT("xhigh"), TEXT("max")};
	const TCHAR* const EffortLevelDisplayNames[] = {TEXT("Low"), TEXT("Medium"), TEXT("High"), TEXT("XHigh"), TEXT("Max")};

	/** The table entry for an enumeration value, or the fall-back entry for a value past the table's end. */
	template <typename EnumType, SIZE_T Count>
	FString LookUpName(const TCHAR* const (&Names)[Count], EnumType Value, EnumType Fallback)
	{
		// The unsigned type makes a negative value huge, so the single comparison with Count
		// catches values out of range on either side. Fallback is not checked and must itself be a
		// valid index.
		const SIZE_T Index = static_cast<SIZE_T>(Value);
		return Names[Index < Count ? Index : static_cast<SIZE_T>(Fallback)];
	}

	// The "display" member is left out altogether when no summary is asked for, rather than being
	// sent with another value.
	TSharedPtr<FJsonObject> MakeAdaptiveThinking(bool bSummarized)
	{
		TSharedPtr<FJsonObject> Thinking = MakeShared<FJsonObject>();
		Thinking->SetStringField(TEXT("type"), TEXT("adaptive"));
		if (bSummarized)
		{
			Thinking->SetStringField(TEXT("display"), TEXT("summarized"));
		}
		return Thinking;
	}

	/** The "thinking" object for a model that thinks in this run, or null when the model supports no thinking mode. */
	TSharedPtr<FJsonObject> MakeThinkingObject(const FOrlixAIAgentConfig& Config, bool bMythos, bool bMinimax)
	{
		const FString& Model = Config.Model;
		// Mythos counts as adaptive whatever the configured mode, since it reaches this point even
		// when thinking is disabled.
		const bool bWantsAdaptive = Config.ThinkingMode == EThinkingMode::Adaptive || bMythos;
		// A model that cannot think adaptively falls through to a token budget instead of losing
		// its thinking: Adaptive on "claude-haiku-4-5" yields type "enabled".
		if (bWantsAdaptive && FOrlixAIAgent::ModelSupportsAdaptiveThinking(Model))
		{
			// Summaries are requested just for models that have adaptive thinking alone, MiniMax
			// excepted. Opus 4.8 gets "display", while Opus 4.6, which also takes a budget, does
			// not.
			return MakeAdaptiveThinking(!FOrlixAIAgent::ModelSupportsExtendedThinking(Model) && !bMinimax);
		}
		if (FOrlixAIAgent::ModelSupportsExtendedThinking(Model))
		{
			TSharedPtr<FJsonObject> Thinking = MakeShared<FJsonObject>();
			Thinking->SetStringField(TEXT("type"), TEXT("enabled"));
			// The Messages API requires the budget to be below max_tokens, because thinking is
			// paid out of the same allowance. A budget of 32000 with MaxTokens 16000 is sent as
			// 15999.
			Thinking->SetNumberField(TEXT("budget_tokens"), FMath::Min(Config.ThinkingBudgetTokens, Config.MaxTokens - 1));
			return Thinking;
		}
		// Reached when a budget was configured for a model that only thinks adaptively, such as
		// Opus 4.7. The configured budget is then not sent.
		if (FOrlixAIAgent::ModelSupportsAdaptiveThinking(Model))
		{
			UE_LOG(LogOrlixAIAgent, Verbose, TEXT("Model '%s' does not support extended thinking; falling back to adaptive thinking"), *Model);
			return MakeAdaptiveThinking(!bMinimax);
		}
		UE_LOG(LogOrlixAIAgent, Verbose, TEXT("Model '%s' does not support any thinking mode; omitting thinking field"), *Model);
		return nullptr;
	}
}

// Meant for calls already known to have failed: there is no success result, and exit code 0 with
// status 200 would come out as FatalError. The order of the tests matters, because the specific
// error texts have to be recognised before the status code decides.
EAnthropicCallResult FOrlixAIAgent::ClassifyCallOutcome(int32 CurlExitCode, int32 HttpStatus, const FString& ErrorType, const FString& ErrorMessage, bool bAborted)
{
	constexpr int32 CurlCouldNotResolveHost = 6;
	constexpr int32 CurlCouldNotConnect = 7;
	constexpr int32 HttpRequestTimeout = 408;
	constexpr int32 HttpConflict = 409;
	constexpr int32 HttpTooManyRequests = 429;
	constexpr int32 HttpLastClientError = 499;

	// Comes first so that a call the user stopped is never retried, whatever error the interrupted
	// transfer left behind.
	if (bAborted)
	{
		return EAnthropicCallResult::FatalError;
	}
	const bool bInvalidRequest = ErrorType.Equals(TEXT("invalid_request_error"), ESearchCase::IgnoreCase);
	// Both texts arrive under the same general error type, so only the message tells a prompt that
	// is too long by itself from one that leaves too little room for max_tokens.
	if (bInvalidRequest && ErrorMessage.Contains(TEXT("prompt is too long")))
	{
		return EAnthropicCallResult::PromptTooLong;
	}
	if (bInvalidRequest && ErrorMessage.Contains(TEXT("max_tokens")) && ErrorMessage.Contains(TEXT("exceed context limit")))
	{
		return EAnthropicCallResult::MaxTokensOverflow;
	}
	// A spent quota does not come back by waiting, whatever status carried it.
	if (ErrorType.Equals(TEXT("insufficient_quota"), ESearchCase::IgnoreCase))
	{
		return EAnthropicCallResult::FatalError;
	}
	if (ErrorType.Equals(TEXT("context_length_exceeded"), ESearchCase::IgnoreCase) || ErrorMessage.Contains(TEXT("maximum context length")))
	{
		return EAnthropicCallResult::MaxTokensOverflow;
	}
	// Has to precede the retry test, whose "status 0 with a curl error" clause would also match.
	// Exit code 6 with status 0 is NetworkUnreachable, while exit code 28 with status 0 goes on to
	// RetryableError.
	if ((CurlExitCode == CurlCouldNotResolveHost || CurlExitCode == CurlCouldNotConnect) && HttpStatus == 0)
	{
		return EAnthropicCallResult::NetworkUnreachable;
	}
	// Retries server errors, transfers that failed before any status arrived, and the three client
	// errors that can pass with time. Other 4xx codes, such as 401, would fail the same way again
	// and end as FatalError.
	if (HttpStatus > HttpLastClientError || (HttpStatus == 0 && CurlExitCode != 0) || HttpStatus == HttpRequestTimeout || HttpStatus == HttpConflict
		|| HttpStatus == HttpTooManyRequests)
	{
		return EAnthropicCallResult::RetryableError;
	}
	return EAnthropicCallResult::FatalError;
}

// Returns an empty string for a name it does not know, so callers must test for that before using
// the result as a model id.
FString FOrlixAIAgent::ResolveModelAlias(const FString& Input)
{
	const FString Key = Input.TrimStartAndEnd().ToLower();
	// Both names are redirected to the newer Codex id, so "gpt-5.3-codex" itself never comes out
	// of this function.
	if (Key == TEXT("codex") || Key == TEXT("gpt-5.3-codex"))
	{
		return TEXT("gpt-5.5-codex");
	}
	if (const FString* ModelId = GetAliasTable().Find(Key))
	{
		return *ModelId;
	}
	// Looked up for its warning alone: an unknown name is reported in the log before it is refused.
	GetModelContextLimit(Input);
	for (const FString& KnownId : GetKnownModelIds())
	{
		if (KnownId.Equals(Input, ESearchCase::IgnoreCase))
		{
			// Returns the listed spelling, not the typed one: "CLAUDE-OPUS-4-8" becomes
			// "claude-opus-4-8".
			return KnownId;
		}
	}
	return FString();
}

// An id without a rule, such as "o3", is shown as it is, so the result is empty only for an empty
// id.
FString FOrlixAIAgent::GetModelDisplayName(const FString& ModelId)
{
	for (const FDisplayNameRule& Rule : DisplayNameRules)
	{
		if (MatchesModel(ModelId, Rule.Match, Rule.Text))
		{
			return Rule.DisplayName;
		}
	}
	return ModelId;
}

// A chosen subset: other models, such as Opus 4.7, still resolve by alias or id. Names and windows
// are written out here a second time, so a change in DisplayNameRules or the context window table
// has to be repeated in this list. Each alias must resolve through ResolveModelAlias to the id
// beside it.
TArray<FOrlixAIAgent::FModelAliasInfo> FOrlixAIAgent::GetAvailableModels()
{
	return {
		{TEXT("opus"), TEXT("claude-opus-4-8"), TEXT("Opus 4.8"), 1000000, TEXT("premium"), TEXT("xhigh")},
		{TEXT("gpt5.5"), TEXT("gpt-5.5"), TEXT("GPT-5.5"), 1050000, TEXT("premium"), TEXT("high")},
		{TEXT("minimax"), TEXT("MiniMax-M3"), TEXT("MiniMax M3"), 1000000, TEXT("premium"), TEXT("")},
		{TEXT("codex"), TEXT("gpt-5.5-codex"), TEXT("GPT-5.5 (Codex)"), 1050000, TEXT("codex"), TEXT("high")},
		{TEXT("codex-5.4"), TEXT("gpt-5.4-codex"), TEXT("GPT-5.4 (Codex)"), 1050000, TEXT("codex"), TEXT("")},
		{TEXT("codex-mini"), TEXT("gpt-5.4-mini-codex"), TEXT("GPT-5.4 Mini (Codex)"), 400000, TEXT("codex"), TEXT("")},
		{TEXT("codex-spark"), TEXT("gpt-5.3-codex-spark"), TEXT("Codex Spark"), 272000, TEXT("codex"), TEXT("")},
		{TEXT("gpt5.4"), TEXT("gpt-5.4"), TEXT("GPT-5.4"), 1050000, TEXT("standard"), TEXT("")},
		{TEXT("sonnet"), TEXT("claude-sonnet-4-6"), TEXT("Sonnet 4.6"), 1000000, TEXT("standard"), TEXT("")},
		{TEXT("minimax-m2.7"), TEXT("MiniMax-M2.7"), TEXT("MiniMax M2.7"), 204800, TEXT("standard"), TEXT("")},
		{TEXT("gpt5"), TEXT("gpt-5"), TEXT("GPT-5"), 400000, TEXT("standard"), TEXT("")},
		{TEXT("gpt5-mini"), TEXT("gpt-5-mini"), TEXT("GPT-5 Mini"), 400000, TEXT("fast"), TEXT("")},
		{TEXT("haiku"), TEXT("claude-haiku-4-5-20251001"), TEXT("Haiku 4.5"), 200000, TEXT("fast"), TEXT("")},
	};
}

bool FOrlixAIAgent::AreDevModelsVisible()
{
	return true;
}

int32 FOrlixAIAgent::GetModelContextLimit(const FString& ModelId)
{
	// The suffix is tested before the table, so it overrides the listed window:
	// "claude-sonnet-4-5-1m" gives 1000000, not the 200000 of "claude-sonnet-4-5".
	if (ModelId.EndsWith(TEXT("-1m")))
	{
		return MillionTokenContextWindow;
	}
	const TMap<FString, int32>& Windows = GetContextWindowTable();
	if (const int32* Window = Windows.Find(ModelId))
	{
		return *Window;
	}
	// A dated or otherwise extended id takes the window of the longest known id it starts with.
	int32 LongestPrefixLen = 0;
	int32 PrefixWindow = 0;
	for (const TPair<FString, int32>& Entry : Windows)
	{
		// Keeping the longest match makes the result independent of the map's order.
		// "gpt-5.4-mini-codex" starts with "gpt-5", "gpt-5.4" and "gpt-5.4-mini"; the last one
		// wins and gives 400000 instead of 1050000.
		if (Entry.Key.Len() > LongestPrefixLen && ModelId.StartsWith(Entry.Key))
		{
			LongestPrefixLen = Entry.Key.Len();
			PrefixWindow = Entry.Value;
		}
	}
	if (LongestPrefixLen > 0)
	{
		return PrefixWindow;
	}
	UE_LOG(LogOrlixAIAgent, Warning, TEXT("Unknown model '%s', assuming 200K context window"), *ModelId);
	return DefaultContextWindow;
}

FModelCost FOrlixAIAgent::GetModelCost(const FString& ModelId, bool bFastMode)
{
	for (const FPriceRule& Rule : PriceRules)
	{
		if (MatchesModel(ModelId, Rule.Match, Rule.Text))
		{
			return bFastMode ? Rule.FastPrices : Rule.Prices;
		}
	}
	return SonnetPrices;
}

// Gives the size of the prompt, not its price. With 1000 input, 5000 cache read and 200 cache
// creation tokens the result is 6200, but 1000 for "openai". Negative counts are taken as 0.
int32 FOrlixAIAgent::ComputeContextInputTokens(const FString& ProviderName, int32 InputTokens, int32 CacheReadTokens, int32 CacheCreationTokens)
{
	const int64 Input = FMath::Max(InputTokens, 0);
	if (ProviderName.Equals(TEXT("openai"), ESearchCase::IgnoreCase))
	{
		// The Responses API counts cached tokens inside its input count.
		return static_cast<int32>(Input);
	}
	// Summed in 64 bits, since three large 32-bit counts could overflow; the return then caps the
	// total at the largest int32.
	const int64 Total = Input + FMath::Max(CacheReadTokens, 0) + FMath::Max(CacheCreationTokens, 0);
	return static_cast<int32>(FMath::Min<int64>(Total, MAX_int32));
}

// Negative counts are charged as 0, so a bad count cannot lower the total.
double FOrlixAIAgent::ComputeCostUsd(const FString& ModelId, bool bFastMode, int64 InputTokens, int64 OutputTokens, int64 CacheReadTokens, int64 CacheCreationTokens)
{
	const FModelCost Cost = GetModelCost(ModelId, bFastMode);
	const int64 CacheRead = FMath::Max<int64>(CacheReadTokens, 0);
	int64 UncachedInput = FMath::Max<int64>(InputTokens, 0);
	if (IsOpenAIModel(ModelId))
	{
		// The cached tokens are part of the input count here and would otherwise be charged twice.
		// With 10000 input tokens, 8000 of them cached, 2000 are charged at the input rate and
		// 8000 at the cache rate; at 2.5 and 0.25 per million that makes 0.007 dollars. The clamp
		// covers a cached count above the input count.
		UncachedInput = FMath::Max<int64>(UncachedInput - CacheRead, 0);
	}
	return (UncachedInput * Cost.InputPerMillion + FMath::Max<int64>(OutputTokens, 0) * Cost.OutputPerMillion
		+ CacheRead * Cost.CacheReadPerMillion + FMath::Max<int64>(CacheCreationTokens, 0) * Cost.CacheWritePerMillion)
		/ TokensPerMillion;
}

// Answers true for any id it does not recognise, so a new model is assumed to think until it is
// excluded here.
bool FOrlixAIAgent::ModelSupportsThinking(const FString& ModelId)
{
	if (ModelId.Contains(TEXT("claude-3-")))
	{
		return false;
	}
	if (ModelId.StartsWith(TEXT("minimax-")))
	{
		return ModelId.StartsWith(TEXT("minimax-m3"));
	}
	return true;
}

// A model missing from this list is given a token budget instead, provided
// ModelSupportsExtendedThinking accepts it. Opus 4.6 and Sonnet 4.6 satisfy both tests, so for
// them the configured mode decides.
bool FOrlixAIAgent::ModelSupportsAdaptiveThinking(const FString& ModelId)
{
	return ModelId.Contains(TEXT("mythos-5")) || ModelId.StartsWith(TEXT("minimax-m3")) || ModelId.Contains(TEXT("opus-4-8"))
		|| ModelId.Contains(TEXT("opus-4-7")) || ModelId.Contains(TEXT("opus-4-6")) || ModelId.Contains(TEXT("sonnet-4-6"));
}

bool FOrlixAIAgent::ModelSupportsExtendedThinking(const FString& ModelId)
{
	if (ModelId.StartsWith(TEXT("minimax-")) || ModelId.Contains(TEXT("mythos-5")) || ModelId.Contains(TEXT("opus-4-8"))
		|| ModelId.Contains(TEXT("opus-4-7")))
	{
		return false;
	}
	return ModelSupportsThinking(ModelId);
}

bool FOrlixAIAgent::ModelNeedsLegacyThinkingBetas(const FString& ModelId)
{
	// The models without budgeted thinking are exactly those that need no beta for interleaved thinking.
	return ModelSupportsExtendedThinking(ModelId);
}

// False means that temperature is left out even when thinking is off.
bool FOrlixAIAgent::ModelAcceptsSamplingParams(const FString& ModelId)
{
	if (ModelId.StartsWith(TEXT("minimax-")))
	{
		return true;
	}
	return !ModelId.Contains(TEXT("mythos-5")) && !ModelId.Contains(TEXT("opus-4-8")) && !ModelId.Contains(TEXT("opus-4-7"));
}

bool FOrlixAIAgent::ModelSupportsEffort(const FString& ModelId)
{
	if (ModelId.StartsWith(TEXT("minimax-")))
	{
		return false;
	}
	return ModelId.Contains(TEXT("mythos-5")) || ModelId.Contains(TEXT("opus-4-8")) || ModelId.Contains(TEXT("opus-4-7"))
		|| ModelId.Contains(TEXT("opus-4-6")) || ModelId.Contains(TEXT("sonnet-4-6"));
}

// Must stay a subset of ModelSupportsEffort. It has two effects: it lets XHigh and Max through in
// ApplyModelRequestShape, and it drops the effort beta in BuildAnthropicBetaHeader.
bool FOrlixAIAgent::ModelSupportsExtendedEffortLevels(const FString& ModelId)
{
	if (ModelId.StartsWith(TEXT("minimax-")))
	{
		return false;
	}
	return ModelId.Contains(TEXT("mythos-5")) || ModelId.Contains(TEXT("opus-4-8")) || ModelId.Contains(TEXT("opus-4-7"));
}

bool FOrlixAIAgent::ModelSupportsMidConversationSystem(const FString& ModelId)
{
	return ModelId.Contains(TEXT("opus-4-8"));
}

bool FOrlixAIAgent::ModelSupportsFastMode(const FString& ModelId)
{
	// Tested first because "gpt-5.5-codex" also contains "gpt-5.5" and would pass the last test.
	// The nano check below precedes "gpt-5.4" for the same reason.
	if (ModelId.Contains(TEXT("codex")))
	{
		return false;
	}
	if (ModelId.Contains(TEXT("opus-4-8")) || ModelId.Contains(TEXT("opus-4-6")) || ModelId.StartsWith(TEXT("minimax-m2.7")))
	{
		return true;
	}
	if (ModelId.Contains(TEXT("gpt-5.4-nano")))
	{
		return false;
	}
	return ModelId.Contains(TEXT("gpt-5.5")) || ModelId.Contains(TEXT("gpt-5.4"));
}

// Body must already hold an object, as fields are added to it in place. Thinking is settled before
// temperature because the one rules out the other.
void FOrlixAIAgent::ApplyModelRequestShape(TSharedPtr<FJsonObject>& Body, const FOrlixAIAgentConfig& Config, bool& bThinkingEnabled, bool& bEffortEnabled)
{
	// Cleared up front so that values left from an earlier request cannot survive the paths that
	// write no field.
	bThinkingEnabled = false;
	bEffortEnabled = false;
	const FString& Model = Config.Model;
	// Mythos always thinks, whatever the setting.
	const bool bMythos = Model.Contains(TEXT("mythos-5"));
	const bool bMinimax = Model.StartsWith(TEXT("minimax-"));

	if ((Config.ThinkingMode != EThinkingMode::Disabled || bMythos) && ModelSupportsThinking(Model))
	{
		if (TSharedPtr<FJsonObject> Thinking = MakeThinkingObject(Config, bMythos, bMinimax))
		{
			Body->SetObjectField(TEXT("thinking"), Thinking);
			bThinkingEnabled = true;
		}
	}
	// With thinking disabled, Sonnet 4.6 is sent a temperature, while Opus 4.8 gets neither a
	// thinking field nor a temperature.
	if (!bThinkingEnabled && ModelAcceptsSamplingParams(Model))
	{
		Body->SetNumberField(TEXT("temperature"), static_cast<double>(Config.Temperature));
	}
	// Independent of thinking: a model that takes an effort level gets one even when its thinking
	// is off.
	if (ModelSupportsEffort(Model))
	{
		EEffortLevel Effort = Config.EffortLevel;
		if ((Effort == EEffortLevel::XHigh || Effort == EEffortLevel::Max) && !ModelSupportsExtendedEffortLevels(Model))
		{
			UE_LOG(LogOrlixAIAgent, Verbose, TEXT("Model '%s' does not support effort level '%s'; downgrading to 'high'"), *Model,
				*EffortLevelToString(Effort));
			// Lowered only after the log line, which therefore names the level that was asked for.
			// Max on Sonnet 4.6 is sent as "high"; the configuration itself is left unchanged.
			Effort = EEffortLevel::High;
		}
		TSharedPtr<FJsonObject> OutputConfig = MakeShared<FJsonObject>();
		OutputConfig->SetStringField(TEXT("effort"), EffortLevelToString(Effort));
		Body->SetObjectField(TEXT("output_config"), OutputConfig);
		bEffortEnabled = true;
	}
}

// With both flags set, Sonnet 4.6 gets the two beta names joined by a comma and Opus 4.8 gets an
// empty string, for which GetExtraCurlHeaders adds no header.
FString FOrlixAIAgent::BuildAnthropicBetaHeader(const FOrlixAIAgentConfig& Config, bool bThinkingEnabled, bool bEffortEnabled)
{
	FString Betas;
	if (bThinkingEnabled && ModelNeedsLegacyThinkingBetas(Config.Model))
	{
		Betas = TEXT("interleaved-thinking-2025-05-14");
	}
	if (bEffortEnabled && !ModelSupportsExtendedEffortLevels(Config.Model))
	{
		if (!Betas.IsEmpty())
		{
			Betas += TEXT(",");
		}
		Betas += TEXT("effort-2025-11-24");
	}
	return Betas;
}

// The content is a plain string, not an array of blocks. If this message is the last of a
// conversation, MoveCacheMarkerToNewestBlock rewrites it as one text block so that it can carry
// the cache marker.
TSharedPtr<FJsonValue> FOrlixAIAgent::MakeSystemMessage(const FString& Text)
{
	TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
	Message->SetStringField(TEXT("role"), TEXT("system"));
	Message->SetStringField(TEXT("content"), Text);
	return MakeShared<FJsonValueObject>(Message);
}

FString FOrlixAIAgent::ThinkingModeToString(EThinkingMode Mode)
{
	return LookUpName(ThinkingModeStrings, Mode, EThinkingMode::Adaptive);
}

// Any text it does not know, an empty one included, becomes Adaptive, so a caller cannot detect a
// misspelling. The display names "Off" and "Budget" are read back correctly.
EThinkingMode FOrlixAIAgent::StringToThinkingMode(const FString& Text)
{
	const FString Key = Text.TrimStartAndEnd().ToLower();
	if (Key == TEXT("disabled") || Key == TEXT("off") || Key == TEXT("none"))
	{
		return EThinkingMode::Disabled;
	}
	if (Key == TEXT("enabled") || Key == TEXT("budget"))
	{
		return EThinkingMode::Enabled;
	}
	return EThinkingMode::Adaptive;
}

FString FOrlixAIAgent::GetThinkingModeDisplayName(EThinkingMode Mode)
{
	return LookUpName(ThinkingModeDisplayNames, Mode, EThinkingMode::Adaptive);
}

FString FOrlixAIAgent::EffortLevelToString(EEffortLevel Level)
{
	return LookUpName(EffortLevelStrings, Level, EEffortLevel::High);
}

// Unlike StringToThinkingMode, this leaves the result unset for unknown text, so the caller has to
// choose a default.
TOptional<EEffortLevel> FOrlixAIAgent::StringToEffortLevel(const FString& Text)
{
	const FString Key = Text.TrimStartAndEnd().ToLower();
	for (SIZE_T Index = 0; Index < UE_ARRAY_COUNT(EffortLevelStrings); ++Index)
	{
		if (Key == EffortLevelStrings[Index])
		{
			return static_cast<EEffortLevel>(Index);
		}
	}
	return TOptional<EEffortLevel>();
}

FString FOrlixAIAgent::GetEffortLevelDisplayName(EEffortLevel Level)
{
	return LookUpName(EffortLevelDisplayNames, Level, EEffortLevel::High);
}
