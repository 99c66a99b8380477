#pragma once

#include "CoreMinimal.h"
#include "OrlixAIAgentConfig.h"

class FJsonObject;
class FJsonValue;

/** Outcome class of one model call. */
enum class EAnthropicCallResult : uint8
{
	Success = 0,
	RetryableError = 1,
	NetworkUnreachable = 2,
	PromptTooLong = 3,
	MaxTokensOverflow = 4,
	FatalError = 5,
};

/**
 * The record of one model call. The agent loop resets it before a provider reads an error body into it;
 * providers write the error's type, message, body and overflow numbers, never Result or HttpStatus.
 */
struct ORLIXAI_API FAnthropicCallOutcome
{
	EAnthropicCallResult Result = EAnthropicCallResult::FatalError;
	/** The canonical response of a successful call, or the error body where a provider keeps it. */
	TSharedPtr<FJsonObject> Response;
	int32 HttpStatus = 0;
	FString ErrorType;
	FString ErrorMessage;
	/** Negative when the service named no delay. */
	double RetryAfterSeconds = -1.0;
	/** The input size and the context window that a context-overflow error names. */
	int32 OverflowInputTokens = 0;
	int32 OverflowContextLimit = 0;
};

/** Prices of one model in US dollars per million tokens. */
struct FModelCost
{
	/** Uncached input tokens. */
	double InputPerMillion = 0.0;
	double OutputPerMillion = 0.0;
	/** Input tokens read from the prompt cache. */
	double CacheReadPerMillion = 0.0;
	/** Input tokens written to the prompt cache; 0 where the service has no such charge. */
	double CacheWritePerMillion = 0.0;
};

/**
 * One agent run. The model registry, the token accounting, the request shaping and the conversions of the
 * thinking and effort settings are static members that need no run.
 */
class ORLIXAI_API FOrlixAIAgent
{
public:
	/** One row of the model picker. */
	struct FModelAliasInfo
	{
		/** Short name the user can type; resolves to ModelId. */
		FString Alias;
		FString ModelId;
		FString DisplayName;
		/** Context window in tokens. */
		int32 ContextWindow = 0;
		/** Picker group: "premium", "codex", "standard" or "fast", in that rank. */
		FString Tier;
		/** Effort level preselected for the model in its API form, or empty for none. */
		FString RecommendedEffort;
	};

	/**
	 * The outcome class of a model call from what the transport and the service reported; the first rule that applies
	 * decides: abort, prompt too long, context overflow, spent quota, unreachable network, retryable status, fatal.
	 */
	static EAnthropicCallResult ClassifyCallOutcome(int32 CurlExitCode, int32 HttpStatus, const FString& ErrorType, const FString& ErrorMessage, bool bAborted);

	/** The model id for an alias or a known model id (any case), or the empty text for anything else. */
	static FString ResolveModelAlias(const FString& Input);
	/** The name shown for a model id; the id itself when no rule knows it. */
	static FString GetModelDisplayName(const FString& ModelId);
	/** The model picker rows in picker order, built anew on every call. */
	static TArray<FModelAliasInfo> GetAvailableModels();
	static bool AreDevModelsVisible();

	/** The context window of a model in tokens; unknown ids get 200000 and a warning. */
	static int32 GetModelContextLimit(const FString& ModelId);
	static FModelCost GetModelCost(const FString& ModelId, bool bFastMode);
	/** The tokens that a reply's input occupies in the context window, counted the way its provider reports them. */
	static int32 ComputeContextInputTokens(const FString& ProviderName, int32 InputTokens, int32 CacheReadTokens, int32 CacheCreationTokens);
	/**
	 * Cost in US dollars of the given token totals at the model's prices. OpenAI reports cached tokens inside
	 * its input count, so for OpenAI models only the uncached part is priced as input.
	 */
	static double ComputeCostUsd(const FString& ModelId, bool bFastMode, int64 InputTokens, int64 OutputTokens, int64 CacheReadTokens, int64 CacheCreationTokens);

	static bool ModelSupportsThinking(const FString& ModelId);
	static bool ModelSupportsAdaptiveThinking(const FString& ModelId);
	static bool ModelSupportsExtendedThinking(const FString& ModelId);
	static bool ModelNeedsLegacyThinkingBetas(const FString& ModelId);
	static bool ModelAcceptsSamplingParams(const FString& ModelId);
	static bool ModelSupportsEffort(const FString& ModelId);
	static bool ModelSupportsExtendedEffortLevels(const FString& ModelId);
	static bool ModelSupportsMidConversationSystem(const FString& ModelId);
	/** Whether the fast-mode setting has an effect for the model. */
	static bool ModelSupportsFastMode(const FString& ModelId);

	/**
	 * Adds the optional "thinking", "temperature" and "output_config" members that the configured model
	 * accepts to a Messages-style body, in that order, and reports which of thinking and effort it added.
	 */
	static void ApplyModelRequestShape(TSharedPtr<FJsonObject>& Body, const FOrlixAIAgentConfig& Config, bool& bThinkingEnabled, bool& bEffortEnabled);
	/** The comma-joined beta feature names for an Anthropic request shaped with these flags; empty when none applies. */
	static FString BuildAnthropicBetaHeader(const FOrlixAIAgentConfig& Config, bool bThinkingEnabled, bool bEffortEnabled);
	/** A system-role message for models that accept one inside the conversation. */
	static TSharedPtr<FJsonValue> MakeSystemMessage(const FString& Text);

	static FString ThinkingModeToString(EThinkingMode Mode);
	/** Every text maps to a mode: unrecognised ones to Adaptive. */
	static EThinkingMode StringToThinkingMode(const FString& Text);
	static FString GetThinkingModeDisplayName(EThinkingMode Mode);
	static FString EffortLevelToString(EEffortLevel Level);
	/** Unset for a text that names no level. */
	static TOptional<EEffortLevel> StringToEffortLevel(const FString& Text);
	static FString GetEffortLevelDisplayName(EEffortLevel Level);
};
