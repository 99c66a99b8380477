#include "LogCapture.h"
#include "OrlixAIAgent.h"
#include "ProviderTestUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	const FString UnknownModelWarning = TEXT("assuming 200K context window");
}

TEST(ModelRegistryTest, ResolveModelAliasMapsAliasesAndKnownIds)
{
	struct FCase
	{
		const TCHAR* Input;
		const char* Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("opus"), "claude-opus-4-8", "plain alias"},
		{TEXT("  OPUS \t"), "claude-opus-4-8", "aliases ignore case and surrounding blanks"},
		{TEXT("opus-4-8"), "claude-opus-4-8", "versioned alias"},
		{TEXT("mythos"), "claude-mythos-5", "alias of a model without a picker row"},
		{TEXT("mythos-5"), "claude-mythos-5", "second Mythos alias"},
		{TEXT("opus-4-7"), "claude-opus-4-7", "alias of a model without a picker row"},
		{TEXT("codex"), "gpt-5.5-codex", "the Codex name handled before the table"},
		{TEXT("Codex"), "gpt-5.5-codex", "Codex names ignore case"},
		{TEXT(" gpt-5.3-codex "), "gpt-5.5-codex", "the retired Codex id is redirected, blanks ignored"},
		{TEXT("codex-5.4"), "gpt-5.4-codex", "Codex alias"},
		{TEXT("codex-mini"), "gpt-5.4-mini-codex", "Codex alias"},
		{TEXT("codex-spark"), "gpt-5.3-codex-spark", "Codex alias"},
		{TEXT("gpt-5.4-codex"), "gpt-5.4-codex", "known Codex id"},
		{TEXT("sonnet-1m"), "claude-sonnet-4-6", "1M aliases resolve to the plain id"},
		{TEXT("opus-1m"), "claude-opus-4-6", "1M aliases resolve to the plain id"},
		{TEXT("claude-sonnet-4-6-1m"), "", "a suffixed id is not a known id"},
		{TEXT("gpt5"), "gpt-5", "GPT alias"},
		{TEXT("gpt5-mini"), "gpt-5-mini", "GPT alias"},
		{TEXT("gpt-5"), "gpt-5", "known id"},
		{TEXT("o3"), "o3", "known id"},
		{TEXT("o4-mini"), "o4-mini", "known id"},
		{TEXT("minimax"), "MiniMax-M3", "MiniMax alias keeps the service's case"},
		{TEXT("m3"), "MiniMax-M3", "MiniMax alias"},
		{TEXT("minimax-m3"), "MiniMax-M3", "MiniMax alias"},
		{TEXT("m2.7"), "MiniMax-M2.7", "MiniMax alias"},
		{TEXT("minimax-m2.7-highspeed"), "MiniMax-M2.7-highspeed", "highspeed alias"},
		{TEXT("minimax-m2.5"), "", "retired MiniMax id"},
		{TEXT("minimax-m2.1"), "", "retired MiniMax id"},
		{TEXT("minimax-m2"), "", "retired MiniMax id"},
		{TEXT("CLAUDE-OPUS-4-6"), "claude-opus-4-6", "known ids ignore case and come back as listed"},
		{TEXT(" claude-opus-4-6"), "", "blanks around a full id make it unresolvable"},
		{TEXT(""), "", "empty input"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(U8(FOrlixAIAgent::ResolveModelAlias(Case.Input)), Case.Expected) << U8(Case.Input);
	}
}

TEST(ModelRegistryTest, ResolveModelAliasWarnsOnlyForUnknownNames)
{
	FLogCapture Log;
	FOrlixAIAgent::ResolveModelAlias(TEXT("sonnet"));
	FOrlixAIAgent::ResolveModelAlias(TEXT("claude-haiku-4-5"));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, UnknownModelWarning), 0);
	FOrlixAIAgent::ResolveModelAlias(TEXT("some-future-model"));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Unknown model 'some-future-model', assuming 200K context window")), 1);
}

TEST(ModelRegistryTest, DisplayNamesFollowTheFirstMatchingRule)
{
	struct FCase
	{
		const TCHAR* ModelId;
		const char* Expected;
	};
	const FCase Cases[] = {
		{TEXT("claude-mythos-5"), "Mythos 5"},
		{TEXT("claude-opus-4-8"), "Opus 4.8"},
		{TEXT("claude-opus-4-7"), "Opus 4.7"},
		{TEXT("claude-opus-4-6"), "Opus 4.6"},
		{TEXT("claude-opus-4-5-20251101"), "Opus 4.5"},
		{TEXT("claude-opus-4-1"), "Opus 4.1"},
		{TEXT("claude-opus-4-20250514"), "Opus 4"},
		{TEXT("claude-sonnet-4-6"), "Sonnet 4.6"},
		{TEXT("claude-sonnet-4-5"), "Sonnet 4.5"},
		{TEXT("claude-sonnet-4-20250514"), "Sonnet 4"},
		{TEXT("claude-haiku-4-5-20251001"), "Haiku 4.5"},
		{TEXT("claude-3-opus-20240229"), "Opus 3"},
		{TEXT("claude-3-5-sonnet-20241022"), "Sonnet 3.5"},
		{TEXT("claude-3-5-haiku-20241022"), "Haiku 3.5"},
		{TEXT("claude-3-haiku-20240307"), "claude-3-haiku-20240307"},
		{TEXT("gpt-5.5-codex"), "GPT-5.5 (Codex)"},
		{TEXT("gpt-5.4-mini-codex"), "GPT-5.4 Mini (Codex)"},
		{TEXT("gpt-5.4-codex"), "GPT-5.4 (Codex)"},
		{TEXT("gpt-5.3-codex-spark"), "Codex Spark"},
		{TEXT("my-codex-thing"), "Codex"},
		{TEXT("GPT-5.5"), "GPT-5.5"},
		{TEXT("gpt-5.4-mini"), "GPT-5.4 Mini"},
		{TEXT("gpt-5.4-nano"), "GPT-5.4 Mini"},
		{TEXT("gpt-5.4"), "GPT-5.4"},
		{TEXT("gpt-5-mini"), "GPT-5 Mini"},
		{TEXT("gpt-5-nano"), "GPT-5 Mini"},
		{TEXT("gpt-5"), "GPT-5"},
		{TEXT("MiniMax-M3"), "MiniMax M3"},
		{TEXT("MiniMax-M2.7-highspeed"), "MiniMax M2.7 Highspeed"},
		{TEXT("minimax-m2.7"), "MiniMax M2.7"},
		{TEXT("o3"), "o3"},
		{TEXT("O4-Mini"), "O4-Mini"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.ModelId));
		EXPECT_EQ(U8(FOrlixAIAgent::GetModelDisplayName(Case.ModelId)), Case.Expected);
	}
}

TEST(ModelRegistryTest, PickerRowsAgreeWithTheOtherTables)
{
	const TArray<FOrlixAIAgent::FModelAliasInfo> Rows = FOrlixAIAgent::GetAvailableModels();
	ASSERT_EQ(Rows.Num(), 13);
	EXPECT_EQ(U8(Rows[0].Alias), "opus");
	EXPECT_EQ(U8(Rows[0].ModelId), "claude-opus-4-8");
	EXPECT_EQ(U8(Rows[0].Tier), "premium");
	EXPECT_EQ(U8(Rows[0].RecommendedEffort), "xhigh");
	EXPECT_EQ(U8(Rows[3].Alias), "codex");
	EXPECT_EQ(U8(Rows[3].DisplayName), "GPT-5.5 (Codex)");
	EXPECT_EQ(U8(Rows[3].Tier), "codex");
	EXPECT_EQ(U8(Rows[3].RecommendedEffort), "high");

	const TArray<FString> TierRanks = {TEXT("premium"), TEXT("codex"), TEXT("standard"), TEXT("fast")};
	int32 PreviousRank = 0;
	for (const FOrlixAIAgent::FModelAliasInfo& Row : Rows)
	{
		SCOPED_TRACE(U8(Row.Alias));
		EXPECT_EQ(U8(FOrlixAIAgent::ResolveModelAlias(Row.Alias)), U8(Row.ModelId));
		EXPECT_EQ(U8(FOrlixAIAgent::GetModelDisplayName(Row.ModelId)), U8(Row.DisplayName));
		EXPECT_EQ(FOrlixAIAgent::GetModelContextLimit(Row.ModelId), Row.ContextWindow);
		const int32 Rank = TierRanks.IndexOfByKey(Row.Tier);
		ASSERT_NE(Rank, INDEX_NONE);
		EXPECT_GE(Rank, PreviousRank) << "tiers never go back to an earlier group";
		PreviousRank = Rank;
		EXPECT_TRUE(Row.RecommendedEffort.IsEmpty() || FOrlixAIAgent::StringToEffortLevel(Row.RecommendedEffort).IsSet());
		for (const TCHAR* Hidden : {TEXT("claude-mythos-5"), TEXT("claude-opus-4-7"), TEXT("MiniMax-M2.7-highspeed")})
		{
			EXPECT_FALSE(Row.ModelId.Equals(Hidden));
		}
	}
	EXPECT_TRUE(FOrlixAIAgent::AreDevModelsVisible());
}

TEST(ModelRegistryTest, ContextWindowsUseTableSuffixAndLongestPrefix)
{
	struct FCase
	{
		const TCHAR* ModelId;
		int32 Expected;
		bool bWarns;
	};
	const FCase Cases[] = {
		{TEXT("claude-haiku-4-5-20251001"), 200000, false},
		{TEXT("claude-sonnet-4-20250514"), 200000, false},
		{TEXT("claude-opus-4-7"), 1000000, false},
		{TEXT("claude-opus-4-8"), 1000000, false},
		{TEXT("claude-mythos-5"), 1000000, false},
		{TEXT("claude-sonnet-4-20250514-1m"), 1000000, false},
		{TEXT("Totally-Unknown-1M"), 1000000, false},
		{TEXT("gpt-5.5"), 1050000, false},
		{TEXT("GPT-5.4"), 1050000, false},
		{TEXT("gpt-5.4-mini"), 400000, false},
		{TEXT("gpt-5.4-nano"), 400000, false},
		{TEXT("gpt-5"), 400000, false},
		{TEXT("gpt-5-mini"), 400000, false},
		{TEXT("gpt-5-nano"), 400000, false},
		{TEXT("o3"), 200000, false},
		{TEXT("o4-mini"), 200000, false},
		{TEXT("o3-mini"), 200000, false},
		{TEXT("gpt-5.5-20260101"), 1050000, false},
		{TEXT("gpt-5.5-codex"), 1050000, false},
		{TEXT("gpt-5.4-mini-codex"), 400000, false},
		{TEXT("gpt-5.3-codex-spark"), 272000, false},
		{TEXT("MiniMax-M2.7"), 204800, false},
		{TEXT("minimax-m3"), 1000000, false},
		{TEXT("some-future-model-v9"), 200000, true},
		{TEXT(""), 200000, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.ModelId));
		FLogCapture Log;
		EXPECT_EQ(FOrlixAIAgent::GetModelContextLimit(Case.ModelId), Case.Expected);
		const FString Warning = FString::Printf(TEXT("Unknown model '%s', assuming 200K context window"), Case.ModelId);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Warning), Case.bWarns ? 1 : 0);
	}
}

TEST(ModelRegistryTest, PricesFollowTheFirstMatchingRuleAndFastMode)
{
	struct FCase
	{
		const TCHAR* ModelId;
		FModelCost Normal;
		FModelCost Fast;
	};
	const FCase Cases[] = {
		{TEXT("claude-mythos-5"), {10, 50, 1.0, 12.5}, {10, 50, 1.0, 12.5}},
		{TEXT("claude-opus-4-8"), {5, 25, 0.5, 6.25}, {10, 50, 1.0, 12.5}},
		{TEXT("claude-opus-4-7"), {5, 25, 0.5, 6.25}, {5, 25, 0.5, 6.25}},
		{TEXT("claude-opus-4-6"), {5, 25, 0.5, 6.25}, {30, 150, 3.0, 37.5}},
		{TEXT("claude-opus-4-20250514"), {15, 75, 1.5, 18.75}, {15, 75, 1.5, 18.75}},
		{TEXT("claude-opus-4-5-20251101"), {15, 75, 1.5, 18.75}, {15, 75, 1.5, 18.75}},
		{TEXT("claude-sonnet-4-6"), {3, 15, 0.3, 3.75}, {3, 15, 0.3, 3.75}},
		{TEXT("claude-haiku-4-5-20251001"), {1, 5, 0.1, 1.25}, {1, 5, 0.1, 1.25}},
		{TEXT("claude-3-haiku-20240307"), {1, 5, 0.1, 1.25}, {1, 5, 0.1, 1.25}},
		{TEXT("claude-3-opus-20240229"), {3, 15, 0.3, 3.75}, {3, 15, 0.3, 3.75}},
		{TEXT("gpt-5.5"), {5, 30, 0.5, 0}, {12.5, 75, 1.25, 0}},
		{TEXT("gpt-5.5-codex"), {5, 30, 0.5, 0}, {12.5, 75, 1.25, 0}},
		{TEXT("gpt-5.4-mini"), {0.75, 4.5, 0.075, 0}, {1.5, 9, 0.15, 0}},
		{TEXT("gpt-5.4-mini-codex"), {0.75, 4.5, 0.075, 0}, {1.5, 9, 0.15, 0}},
		{TEXT("gpt-5.4-nano"), {0.75, 4.5, 0.075, 0}, {0.75, 4.5, 0.075, 0}},
		{TEXT("gpt-5.4"), {2.5, 15, 0.25, 0}, {5, 30, 0.5, 0}},
		{TEXT("gpt-5.4-codex"), {2.5, 15, 0.25, 0}, {5, 30, 0.5, 0}},
		{TEXT("gpt-5-mini"), {0.25, 2, 0.025, 0}, {0.25, 2, 0.025, 0}},
		{TEXT("gpt-5-nano"), {0.25, 2, 0.025, 0}, {0.25, 2, 0.025, 0}},
		{TEXT("gpt-5"), {1.25, 10, 0.125, 0}, {1.25, 10, 0.125, 0}},
		{TEXT("gpt-5.3-codex-spark"), {1.25, 10, 0.125, 0}, {1.25, 10, 0.125, 0}},
		{TEXT("o3"), {1.25, 10, 0.125, 0}, {1.25, 10, 0.125, 0}},
		{TEXT("o4-mini"), {1.25, 10, 0.125, 0}, {1.25, 10, 0.125, 0}},
		{TEXT("MiniMax-M3"), {0.3, 1.2, 0.06, 0}, {0.3, 1.2, 0.06, 0}},
		{TEXT("MiniMax-M2.7-highspeed"), {0.6, 2.4, 0.06, 0.375}, {0.6, 2.4, 0.06, 0.375}},
		{TEXT("MiniMax-M2.7"), {0.3, 1.2, 0.06, 0.375}, {0.6, 2.4, 0.06, 0.375}},
		{TEXT("some-future-model"), {3, 15, 0.3, 3.75}, {3, 15, 0.3, 3.75}},
	};
	for (const FCase& Case : Cases)
	{
		for (const bool bFast : {false, true})
		{
			SCOPED_TRACE(U8(Case.ModelId) + (bFast ? " fast" : ""));
			const FModelCost& Expected = bFast ? Case.Fast : Case.Normal;
			const FModelCost Actual = FOrlixAIAgent::GetModelCost(Case.ModelId, bFast);
			EXPECT_DOUBLE_EQ(Actual.InputPerMillion, Expected.InputPerMillion);
			EXPECT_DOUBLE_EQ(Actual.OutputPerMillion, Expected.OutputPerMillion);
			EXPECT_DOUBLE_EQ(Actual.CacheReadPerMillion, Expected.CacheReadPerMillion);
			EXPECT_DOUBLE_EQ(Actual.CacheWritePerMillion, Expected.CacheWritePerMillion);
		}
	}
}

TEST(ModelRegistryTest, ContextInputTokensCountCachesExceptForOpenAI)
{
	EXPECT_EQ(FOrlixAIAgent::ComputeContextInputTokens(TEXT("anthropic"), 600, 50000, 3000), 53600);
	EXPECT_EQ(FOrlixAIAgent::ComputeContextInputTokens(TEXT("openai"), 100, 20, 0), 100);
	EXPECT_EQ(FOrlixAIAgent::ComputeContextInputTokens(TEXT("OpenAI"), 100, 20, 5), 100);
	EXPECT_EQ(FOrlixAIAgent::ComputeContextInputTokens(TEXT(""), 100, 20, 5), 125);
	EXPECT_EQ(FOrlixAIAgent::ComputeContextInputTokens(TEXT("minimax"), -5, 20, -1), 20) << "negative counts count as 0";
	EXPECT_EQ(FOrlixAIAgent::ComputeContextInputTokens(TEXT("anthropic"), MAX_int32, MAX_int32, 1), MAX_int32) << "saturates";
}

TEST(ModelRegistryTest, CapabilityPredicatesByFamily)
{
	// Columns: thinking, adaptive, extended, legacy betas, sampling, effort, extended effort, mid-conversation system, fast mode.
	struct FCase
	{
		const TCHAR* ModelId;
		bool Expected[9];
	};
	const FCase Cases[] = {
		{TEXT("claude-3-opus-20240229"), {false, false, false, false, true, false, false, false, false}},
		{TEXT("claude-3-5-sonnet-20241022"), {false, false, false, false, true, false, false, false, false}},
		{TEXT("claude-sonnet-4-20250514"), {true, false, true, true, true, false, false, false, false}},
		{TEXT("claude-haiku-4-5-20251001"), {true, false, true, true, true, false, false, false, false}},
		{TEXT("claude-opus-4-6"), {true, true, true, true, true, true, false, false, true}},
		{TEXT("claude-sonnet-4-6"), {true, true, true, true, true, true, false, false, false}},
		{TEXT("CLAUDE-OPUS-4-7"), {true, true, false, false, false, true, true, false, false}},
		{TEXT("claude-opus-4-8"), {true, true, false, false, false, true, true, true, true}},
		{TEXT("claude-mythos-5"), {true, true, false, false, false, true, true, false, false}},
		{TEXT("MiniMax-M3"), {true, true, false, false, true, false, false, false, false}},
		{TEXT("MiniMax-M2.7"), {false, false, false, false, true, false, false, false, true}},
		{TEXT("minimax-m2"), {false, false, false, false, true, false, false, false, false}},
		{TEXT("gpt-5.5"), {true, false, true, true, true, false, false, false, true}},
		{TEXT("gpt-5.4-mini"), {true, false, true, true, true, false, false, false, true}},
		{TEXT("gpt-5.4-nano"), {true, false, true, true, true, false, false, false, false}},
		{TEXT("gpt-5.5-codex"), {true, false, true, true, true, false, false, false, false}},
		{TEXT("gpt-5"), {true, false, true, true, true, false, false, false, false}},
		{TEXT("o4-mini"), {true, false, true, true, true, false, false, false, false}},
	};
	using FPredicate = bool (*)(const FString&);
	const FPredicate Predicates[9] = {
		&FOrlixAIAgent::ModelSupportsThinking,
		&FOrlixAIAgent::ModelSupportsAdaptiveThinking,
		&FOrlixAIAgent::ModelSupportsExtendedThinking,
		&FOrlixAIAgent::ModelNeedsLegacyThinkingBetas,
		&FOrlixAIAgent::ModelAcceptsSamplingParams,
		&FOrlixAIAgent::ModelSupportsEffort,
		&FOrlixAIAgent::ModelSupportsExtendedEffortLevels,
		&FOrlixAIAgent::ModelSupportsMidConversationSystem,
		&FOrlixAIAgent::ModelSupportsFastMode,
	};
	for (const FCase& Case : Cases)
	{
		for (int32 Column = 0; Column < 9; ++Column)
		{
			SCOPED_TRACE(U8(Case.ModelId) + " column " + std::to_string(Column));
			EXPECT_EQ(Predicates[Column](Case.ModelId), Case.Expected[Column]);
		}
	}
}

TEST(ModelRegistryTest, AnthropicBetaHeaderJoinsThinkingThenEffort)
{
	struct FCase
	{
		const TCHAR* ModelId;
		bool bThinking;
		bool bEffort;
		const char* Expected;
	};
	const FCase Cases[] = {
		{TEXT("claude-opus-4-6"), true, true, "interleaved-thinking-2025-05-14,effort-2025-11-24"},
		{TEXT("claude-sonnet-4-6"), true, true, "interleaved-thinking-2025-05-14,effort-2025-11-24"},
		{TEXT("claude-opus-4-6"), true, false, "interleaved-thinking-2025-05-14"},
		{TEXT("claude-opus-4-6"), false, true, "effort-2025-11-24"},
		{TEXT("claude-opus-4-6"), false, false, ""},
		{TEXT("claude-opus-4-7"), true, true, ""},
		{TEXT("claude-opus-4-8"), true, true, ""},
		{TEXT("claude-mythos-5"), true, true, ""},
		{TEXT("claude-sonnet-4-20250514"), true, false, "interleaved-thinking-2025-05-14"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.ModelId));
		FOrlixAIAgentConfig Config;
		Config.Model = Case.ModelId;
		EXPECT_EQ(U8(FOrlixAIAgent::BuildAnthropicBetaHeader(Config, Case.bThinking, Case.bEffort)), Case.Expected);
	}
}

TEST(ModelRegistryTest, ThinkingModesConvertBothWays)
{
	const EThinkingMode Modes[] = {EThinkingMode::Disabled, EThinkingMode::Enabled, EThinkingMode::Adaptive};
	const char* const Strings[] = {"disabled", "enabled", "adaptive"};
	const char* const DisplayNames[] = {"Off", "Budget", "Adaptive"};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(U8(FOrlixAIAgent::ThinkingModeToString(Modes[Index])), Strings[Index]);
		EXPECT_EQ(U8(FOrlixAIAgent::GetThinkingModeDisplayName(Modes[Index])), DisplayNames[Index]);
		EXPECT_EQ(FOrlixAIAgent::StringToThinkingMode(FOrlixAIAgent::ThinkingModeToString(Modes[Index])), Modes[Index]);
	}
	const EThinkingMode OutOfRange = static_cast<EThinkingMode>(3);
	EXPECT_EQ(U8(FOrlixAIAgent::ThinkingModeToString(OutOfRange)), "adaptive");
	EXPECT_EQ(U8(FOrlixAIAgent::GetThinkingModeDisplayName(OutOfRange)), "Adaptive");

	struct FCase
	{
		const TCHAR* Text;
		EThinkingMode Expected;
	};
	const FCase Cases[] = {
		{TEXT("OFF"), EThinkingMode::Disabled},
		{TEXT(" None "), EThinkingMode::Disabled},
		{TEXT("budget"), EThinkingMode::Enabled},
		{TEXT("Enabled"), EThinkingMode::Enabled},
		{TEXT(""), EThinkingMode::Adaptive},
		{TEXT("whatever"), EThinkingMode::Adaptive},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Text));
		EXPECT_EQ(FOrlixAIAgent::StringToThinkingMode(Case.Text), Case.Expected);
	}
}

TEST(ModelRegistryTest, EffortLevelsConvertBothWays)
{
	const EEffortLevel Levels[] = {EEffortLevel::Low, EEffortLevel::Medium, EEffortLevel::High, EEffortLevel::XHigh, EEffortLevel::Max};
	const char* const Strings[] = {"low", "medium", "high", "xhigh", "max"};
	const char* const DisplayNames[] = {"Low", "Medium", "High", "XHigh", "Max"};
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(U8(FOrlixAIAgent::EffortLevelToString(Levels[Index])), Strings[Index]);
		EXPECT_EQ(U8(FOrlixAIAgent::GetEffortLevelDisplayName(Levels[Index])), DisplayNames[Index]);
		const TOptional<EEffortLevel> Parsed = FOrlixAIAgent::StringToEffortLevel(FOrlixAIAgent::EffortLevelToString(Levels[Index]));
		ASSERT_TRUE(Parsed.IsSet());
		EXPECT_EQ(Parsed.GetValue(), Levels[Index]);
	}
	const EEffortLevel OutOfRange = static_cast<EEffortLevel>(5);
	EXPECT_EQ(U8(FOrlixAIAgent::EffortLevelToString(OutOfRange)), "high");
	EXPECT_EQ(U8(FOrlixAIAgent::GetEffortLevelDisplayName(OutOfRange)), "High");

	const TOptional<EEffortLevel> Spaced = FOrlixAIAgent::StringToEffortLevel(TEXT("  XHigh \n"));
	ASSERT_TRUE(Spaced.IsSet());
	EXPECT_EQ(Spaced.GetValue(), EEffortLevel::XHigh);
	EXPECT_FALSE(FOrlixAIAgent::StringToEffortLevel(TEXT("")).IsSet());
	EXPECT_FALSE(FOrlixAIAgent::StringToEffortLevel(TEXT("extreme")).IsSet());
}
