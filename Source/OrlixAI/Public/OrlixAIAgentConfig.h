#pragma once

#include "CoreMinimal.h"

/** Extended thinking of the model service; the text forms are FOrlixAIAgent::ThinkingModeToString's. */
enum class EThinkingMode : uint8
{
	Disabled = 0,
	Enabled = 1,
	Adaptive = 2,
};

/** Effort requested from models that accept one; the text forms are FOrlixAIAgent::EffortLevelToString's. */
enum class EEffortLevel : uint8
{
	Low = 0,
	Medium = 1,
	High = 2,
	XHigh = 3,
	Max = 4,
};

/**
 * The run configuration of the agent. The module holds the live copy; every run gets its own copy when it
 * starts, so later changes never reach a running agent. Eight fields persist in "settings.json".
 */
struct ORLIXAI_API FOrlixAIAgentConfig
{
	FString AnthropicApiKey;
	FString OpenAIApiKey;
	FString MinimaxApiKey;
	/** Base URL of the local proxy through which Codex models are reached. */
	FString CodexProxyUrl = TEXT("http://127.0.0.1:8080");
	/** Access key of that proxy; ORLIXAI_CODEX_PROXY_KEY replaces it. */
	FString CodexProxyKey = TEXT("vqj");
	FString Model = TEXT("claude-sonnet-4-6");
	FString AnthropicBaseUrl = TEXT("https://api.anthropic.com");
	int32 MaxSteps = 128;
	int32 MaxTokens = 4096;
	float Temperature = 1.0f;
	int32 MaxToolResultChars = 30000;
	int32 AdaptiveDefaultMaxTokens = 4096;
	int32 AdaptiveLowMaxTokens = 2048;
	int32 AdaptiveHighMaxTokens = 8192;
	bool bAdaptiveMaxTokens = true;
	int32 ThinkingMinMaxTokens = 16384;
	int32 TruncationMaxTokensCeiling = 32000;
	int32 MaxTruncationContinuations = 3;
	bool bFastMode = false;
	EThinkingMode ThinkingMode = EThinkingMode::Adaptive;
	int32 ThinkingBudgetTokens = 10000;
	EEffortLevel EffortLevel = EEffortLevel::Medium;
	bool bOnboardingDismissed = false;
	bool bCodexNoticeSeen = false;
	/** A source-code editor's name, or empty for the operating system's default application. */
	FString PlanEditor;
	int32 MaxRetries = 5;
	double RetryBaseDelayMs = 500.0;
	double RetryMaxDelayMs = 32000.0;
	double RetryJitter = 0.25;
	float TrimThresholdRatio = 0.9f;
};
