#include "OrlixAIModule.h"
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "Modules/ModuleManager.h"
#include "Misc/FileHelper.h"
#include <gtest/gtest.h>

namespace
{
	struct FEnv
	{
		const TCHAR* Name;
		const TCHAR* Value;
	};

	/** Starts a module with exactly these evaluation variables set, on a fresh home folder. */
	struct FStartedModule
	{
		explicit FStartedModule(std::initializer_list<FEnv> Variables, const TCHAR* SettingsJson = nullptr)
		{
			static const TCHAR* const AllNames[] = {
				TEXT("ORLIXAI_EVAL_MODEL"), TEXT("ORLIXAI_EVAL_THINKING"), TEXT("ORLIXAI_EVAL_THINKING_MODE"),
				TEXT("ORLIXAI_EVAL_THINKING_BUDGET_TOKENS"), TEXT("ORLIXAI_EVAL_THINKING_BUDGET"), TEXT("ORLIXAI_EVAL_EFFORT"),
				TEXT("ORLIXAI_EVAL_EFFORT_LEVEL"), TEXT("ORLIXAI_EVAL_FAST_MODE"), TEXT("ORLIXAI_FAST_MODE"),
				TEXT("ANTHROPIC_API_KEY"), TEXT("OPENAI_API_KEY"), TEXT("MINIMAX_API_KEY"),
				TEXT("ORLIXAI_CODEX_PROXY_URL"), TEXT("ORLIXAI_CODEX_PROXY_KEY")};
			for (const TCHAR* Name : AllNames)
			{
				const FEnv* Given = std::find_if(Variables.begin(), Variables.end(), [Name](const FEnv& E) { return FCString::Strcmp(E.Name, Name) == 0; });
				Environment.Add(MakeUnique<FScopedEnvironmentVariable>(Name, Given != Variables.end() ? Given->Value : nullptr));
			}
			if (SettingsJson)
			{
				IFileManager::Get().MakeDirectory(*(Home / TEXT(".orlix")), true);
				FFileHelper::SaveStringToFile(SettingsJson, *(Home / TEXT(".orlix/settings.json")));
			}
			Module.StartupModule();
		}
		~FStartedModule()
		{
			Module.ShutdownModule();
			// Start-up loads the editor modules it extends; unload them as the editor does when it exits.
			FModuleManager::Get().UnloadModulesAtShutdown();
		}

		FScopedHomeDirectory Home;
		// Telemetry's mirror goes to the project's Saved/Logs.
		FScopedTestProject Project;
		FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(FindFreeLoopbackPort())};
		TArray<TUniquePtr<FScopedEnvironmentVariable>> Environment;
		FLogCapture Log;
		FOrlixAIModule Module;
	};
}

TEST(StartupTest, LogsItsStartAndTheConfigurationItRunsWith)
{
	FStartedModule Started({{TEXT("ANTHROPIC_API_KEY"), TEXT("sk-test")}});
	EXPECT_EQ(Started.Log.Count(ELogVerbosity::Log, TEXT("Orlix starting up...")), 1);
	EXPECT_EQ(Started.Log.Count(ELogVerbosity::Log, TEXT("Orlix ready: model=claude-sonnet-4-6, thinking=adaptive")), 1);
	EXPECT_EQ(Started.Log.Count(ELogVerbosity::Log, TEXT("Settings: budget=10000, effort=medium")), 1);
	EXPECT_TRUE(Started.Module.AliveToken.IsValid());
	EXPECT_EQ(Started.Module.Config.AnthropicApiKey, FString(TEXT("sk-test")));
	EXPECT_EQ(Started.Log.Count(ELogVerbosity::Warning), 0);
}

TEST(StartupTest, ShutDownDropsTheLivenessToken)
{
	FScopedHomeDirectory Home;
	FScopedTestProject Project;
	FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(FindFreeLoopbackPort())};
	FOrlixAIModule Module;
	Module.StartupModule();
	const TWeakPtr<uint8, ESPMode::ThreadSafe> Token = Module.AliveToken;
	EXPECT_TRUE(Token.IsValid());
	Module.ShutdownModule();
	EXPECT_FALSE(Token.IsValid());
}

TEST(StartupTest, MissingAnthropicKeyWarnsOnceAndOtherProvidersNever)
{
	FStartedModule Started({});
	EXPECT_EQ(Started.Log.Count(ELogVerbosity::Warning, TEXT("No API key found (checked ANTHROPIC_API_KEY env var and encrypted keystore)")), 1);
	EXPECT_EQ(Started.Log.Count(ELogVerbosity::Warning), 1);
}

TEST(StartupTest, KeysAndProxySettingsAreTakenAsGiven)
{
	FStartedModule Started({{TEXT("ANTHROPIC_API_KEY"), TEXT(" a ")}, {TEXT("OPENAI_API_KEY"), TEXT("o")}, {TEXT("MINIMAX_API_KEY"), TEXT("m")},
		{TEXT("ORLIXAI_CODEX_PROXY_URL"), TEXT("http://127.0.0.1:9999")}, {TEXT("ORLIXAI_CODEX_PROXY_KEY"), TEXT("")}});
	EXPECT_EQ(Started.Module.Config.AnthropicApiKey, FString(TEXT(" a ")));
	EXPECT_EQ(Started.Module.Config.OpenAIApiKey, FString(TEXT("o")));
	EXPECT_EQ(Started.Module.Config.MinimaxApiKey, FString(TEXT("m")));
	EXPECT_EQ(Started.Module.Config.CodexProxyUrl, FString(TEXT("http://127.0.0.1:9999")));
	EXPECT_EQ(Started.Module.Config.CodexProxyKey, FOrlixAIAgentConfig().CodexProxyKey);
}

TEST(StartupTest, EvaluationOverridesFollowTheirRules)
{
	struct FCase
	{
		const char* Why;
		std::initializer_list<FEnv> Variables;
		const TCHAR* Settings;
		TFunction<bool(const FOrlixAIAgentConfig&)> Check;
		const TCHAR* ExpectedLine;
		ELogVerbosity::Type Verbosity;
	};
	const FCase Cases[] = {
		{"a model alias resolves", {{TEXT("ORLIXAI_EVAL_MODEL"), TEXT(" opus ")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.Model != TEXT("claude-sonnet-4-6"); }, TEXT("Eval model override: ORLIXAI_EVAL_MODEL=opus resolved to "), ELogVerbosity::Log},
		{"an unknown model is refused", {{TEXT("ORLIXAI_EVAL_MODEL"), TEXT("nope")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.Model == TEXT("claude-sonnet-4-6"); }, TEXT("Ignoring unknown ORLIXAI_EVAL_MODEL='nope'"), ELogVerbosity::Warning},
		{"the second thinking name in capitals", {{TEXT("ORLIXAI_EVAL_THINKING"), TEXT("  ")}, {TEXT("ORLIXAI_EVAL_THINKING_MODE"), TEXT("BUDGET")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.ThinkingMode == EThinkingMode::Enabled; }, TEXT("Eval thinking override: enabled"), ELogVerbosity::Log},
		{"an unknown thinking word keeps the settings file's mode", {{TEXT("ORLIXAI_EVAL_THINKING"), TEXT("maybe")}}, TEXT("{\"thinking_mode\":\"disabled\"}"),
			[](const FOrlixAIAgentConfig& C) { return C.ThinkingMode == EThinkingMode::Disabled; },
			TEXT("Ignoring unknown ORLIXAI_EVAL_THINKING='maybe' (expected disabled, enabled, or adaptive)"), ELogVerbosity::Warning},
		{"budget 0 is refused", {{TEXT("ORLIXAI_EVAL_THINKING_BUDGET_TOKENS"), TEXT("0")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == 10000; }, TEXT("Ignoring invalid ORLIXAI_EVAL_THINKING_BUDGET_TOKENS='0'"), ELogVerbosity::Warning},
		{"budget -5 is refused", {{TEXT("ORLIXAI_EVAL_THINKING_BUDGET"), TEXT("-5")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == 10000; }, TEXT("Ignoring invalid ORLIXAI_EVAL_THINKING_BUDGET_TOKENS='-5'"), ELogVerbosity::Warning},
		{"letters only are refused", {{TEXT("ORLIXAI_EVAL_THINKING_BUDGET_TOKENS"), TEXT("lots")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == 10000; }, TEXT("Ignoring invalid ORLIXAI_EVAL_THINKING_BUDGET_TOKENS='lots'"), ELogVerbosity::Warning},
		{"a leading number with letters is taken", {{TEXT("ORLIXAI_EVAL_THINKING_BUDGET_TOKENS"), TEXT("12000tokens")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == 12000; }, TEXT("Eval thinking budget override: 12000"), ELogVerbosity::Log},
		{"effort in capitals", {{TEXT("ORLIXAI_EVAL_EFFORT_LEVEL"), TEXT("XHIGH")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.EffortLevel == EEffortLevel::XHigh; }, TEXT("Eval effort override: xhigh"), ELogVerbosity::Log},
		{"an unknown effort is refused", {{TEXT("ORLIXAI_EVAL_EFFORT"), TEXT("huge")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return C.EffortLevel == EEffortLevel::Medium; },
			TEXT("Ignoring unknown ORLIXAI_EVAL_EFFORT='huge' (expected low, medium, high, xhigh, or max)"), ELogVerbosity::Warning},
		{"fast mode off, then forced on", {{TEXT("ORLIXAI_EVAL_FAST_MODE"), TEXT("off")}, {TEXT("ORLIXAI_FAST_MODE"), TEXT(" yes ")}}, TEXT("{\"fast_mode\":true}"),
			[](const FOrlixAIAgentConfig& C) { return C.bFastMode; }, TEXT("Fast mode force-enabled via ORLIXAI_FAST_MODE (2x token pricing)"), ELogVerbosity::Log},
		{"the force never turns fast mode off", {{TEXT("ORLIXAI_FAST_MODE"), TEXT("no")}}, TEXT("{\"fast_mode\":true}"),
			[](const FOrlixAIAgentConfig& C) { return C.bFastMode; }, nullptr, ELogVerbosity::Log},
		{"an unparsable fast mode is refused", {{TEXT("ORLIXAI_EVAL_FAST_MODE"), TEXT("enable")}}, nullptr,
			[](const FOrlixAIAgentConfig& C) { return !C.bFastMode; }, TEXT("Ignoring invalid ORLIXAI_EVAL_FAST_MODE='enable' (expected true/false)"), ELogVerbosity::Warning},
		{"fast mode false in capitals", {{TEXT("ORLIXAI_EVAL_FAST_MODE"), TEXT("OFF")}}, TEXT("{\"fast_mode\":true}"),
			[](const FOrlixAIAgentConfig& C) { return !C.bFastMode; }, TEXT("Eval fast mode override: false"), ELogVerbosity::Log},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FStartedModule Started(Case.Variables, Case.Settings);
		EXPECT_TRUE(Case.Check(Started.Module.Config));
		if (Case.ExpectedLine)
		{
			EXPECT_EQ(Started.Log.Count(Case.Verbosity, Case.ExpectedLine), 1);
		}
	}
}

TEST(StartupTest, AnOverriddenModelIsWhatTheNextSaveStores)
{
	FStartedModule Started({{TEXT("ORLIXAI_EVAL_MODEL"), TEXT("opus")}});
	Started.Module.Config.bOnboardingDismissed = true;
	Started.Module.SaveSettings();
	FOrlixAIModule Reloaded;
	Reloaded.LoadSettings();
	EXPECT_EQ(Reloaded.Config.Model, Started.Module.Config.Model);
	EXPECT_TRUE(Reloaded.Config.bOnboardingDismissed);
}
