#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "OrlixAIAgentConfig.h"
#include <atomic>

class FJsonObject;
class FJsonValue;
class FOrlixAIModule;
class ILLMProvider;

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

/** What the turn loop does after a successful model call. */
enum class ETurnAction : int32
{
	/** The run ends after this reply, unless the premature-end nudge applies. */
	Done = 0,
	/** The reply's tool calls run and the loop goes on. */
	ExecuteTools = 1,
	/** The reply was cut off before any tool call; the model is asked to continue. */
	ContinueTruncated = 2,
};

/** What one tool call means for the repeated-failed-edit guard. */
enum class EMutationOutcome : int32
{
	NotAMutation = 0,
	/** A mutating call ran and failed: its call key is remembered. */
	FailedRecord = 1,
	/** A mutating call ran and succeeded: every remembered failure is forgotten. */
	SucceededClear = 2,
};

/** What the user is shown for a model call that failed for good. */
struct ORLIXAI_API FUserFacingError
{
	FString Message;
	TArray<FString> Suggestions;
};

/**
 * How messages about a model service name it: the service as the user knows it and the environment variable that
 * points the plug-in at it (empty for Anthropic, whose address is fixed).
 */
struct ORLIXAI_API FModelServiceNames
{
	/** "Anthropic", "OpenAI", "MiniMax" or "the Codex proxy". */
	FString Label;
	/** The host the requests go to. */
	FString ApiHost;
	FString AddressVariable;
	/** For the Codex proxy: the variable holding its key. */
	FString KeyVariable;
};

/** One tool call of an assistant reply, copied out of its "tool_use" block. */
struct ORLIXAI_API FOrlixAIToolCall
{
	FString Id;
	FString Name;
	/** The block's "input" object; null when the block has none. */
	TSharedPtr<FJsonObject> Input;
};

/** The one piece of server-sent-event parsing the model call needs besides the line splitter. */
class ORLIXAI_API FAnthropicSSEParser
{
public:
	/**
	 * The text of an event's data up to and including the brace that closes its first top-level JSON object
	 * (braces inside strings do not count); the whole text when no brace closes one.
	 */
	static FString ExtractJsonObject(const FString& Data);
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
 * One agent run: one user task driven to its end as a loop of model calls (through /usr/bin/curl) and
 * in-process tool calls, reported as typed events. An agent serves exactly one RunTask; RunTask runs on the
 * calling thread (a pool worker for the panel, the game thread for the HTTP route); Abort, WaitForCompletion
 * and SubmitAnswer may come from any other thread. The model registry, the token accounting, the request
 * shaping and the conversions of the thinking and effort settings are static members that need no run.
 */
class ORLIXAI_API FOrlixAIAgent
{
public:
	using FOnAgentEvent = TDelegate<void(const FString&, const FString&)>;
	using FStreamCallback = TFunction<void(const FString&)>;

	FOrlixAIAgent(FOrlixAIModule& InModule, const FOrlixAIAgentConfig& InConfig);
	~FOrlixAIAgent();
	FOrlixAIAgent(const FOrlixAIAgent&) = delete;
	FOrlixAIAgent& operator=(const FOrlixAIAgent&) = delete;

	/**
	 * Runs the task on the calling thread until the run ends; returns the final reply text (the plan body for a
	 * plan-ready run, the error message for a failed one). ImagesJson is empty or a JSON array of
	 * {"media_type", "data"} objects; an empty InSessionId starts a new session.
	 */
	FString RunTask(const FString& Task, FOnAgentEvent InOnEvent, const FString& ImagesJson, const FString& InSessionId);
	/** Asks the run to stop: at the next check, at once for a running curl child or a waiting question. */
	void Abort();
	/** True when the run has ended within the time-out (at once when it had already ended). */
	bool WaitForCompletion(uint32 TimeoutMs);
	/** Delivers the answer to the waiting ask_user question; false when no question of that id waits. */
	bool SubmitAnswer(const FString& QuestionId, const FString& AnswersJson);

	/** The session the run uses; set when RunTask starts. */
	const FString& GetSessionId() const { return SessionId; }
	const FOrlixAIAgentConfig& GetConfig() const { return Config; }

	// Turn decisions and their classifiers.
	/**
	 * Reads a canonical response the way a turn does: keeps its thinking, text and tool-use blocks, copies out
	 * the tool calls, and leaves the last text block's text in OutReplyText.
	 */
	static void ReadReplyBlocks(const TSharedPtr<FJsonObject>& Response, TArray<TSharedPtr<FJsonValue>>& OutKeptBlocks, TArray<FOrlixAIToolCall>& OutToolCalls, FString& OutReplyText);
	static ETurnAction DecideTurnAction(const FString& StopReason, int32 NumToolCalls, int32 ContinuationsMade, int32 ContinuationLimit);
	/** A result counts as failed when it holds "<tool_use_error>" or a "success" member set to false (any case). */
	static bool IsToolResultError(const FString& ResultText);
	static EMutationOutcome ClassifyMutationOutcome(bool bIsMutatingTool, bool bShortCircuited, bool bIsError);
	static bool IsToolAllowedInPlanMode(const FString& ToolName);

	// History repair and compaction.
	static void FilterThinkingFromHistory(TArray<TSharedPtr<FJsonValue>>& Messages);
	static void ValidateToolPairing(TArray<TSharedPtr<FJsonValue>>& Messages);
	static void MicrocompactToolResults(TArray<TSharedPtr<FJsonValue>>& Messages, int32 KeepRecent);
	void TrimConversation(TArray<TSharedPtr<FJsonValue>>& Messages);
	FString SummarizeConversation(const TArray<TSharedPtr<FJsonValue>>& Messages);
	int32 GetEffectiveContextLimit() const;
	bool ShouldTrimConversation() const;

	// Prompts and tool schemas.
	void LoadConfigFiles();
	void ComposeToolsArray(const TArray<TSharedPtr<FJsonValue>>& Messages);
	static TSet<FString> ExtractDiscoveredToolNames(const TArray<TSharedPtr<FJsonValue>>& Messages, const TSet<FString>& KnownToolNames);
	TSet<FString> ExtractDiscoveredToolNames(const TArray<TSharedPtr<FJsonValue>>& Messages) const;

	// Tool dispatch and the agent's own tools.
	FString ExecuteTool(const FString& ToolName, const TSharedPtr<FJsonObject>& Args);
	FString HandleAskUserTool(const TSharedPtr<FJsonObject>& Args);
	FString HandleUpdateTodosTool(const TSharedPtr<FJsonObject>& Args);

	// Model calls.
	FAnthropicCallOutcome CallLLMOnce(const TArray<TSharedPtr<FJsonValue>>& Messages, FStreamCallback OnTextDelta, FStreamCallback OnThinking, FStreamCallback OnThinkingDelta);
	/** OnRetryStart, when bound, runs before each attempt after the first, once its wait is over. */
	FAnthropicCallOutcome CallLLMWithRetry(const TArray<TSharedPtr<FJsonValue>>& Messages, FStreamCallback OnTextDelta, FStreamCallback OnThinking, FStreamCallback OnThinkingDelta,
		TFunction<void()> OnRetryStart);
	static int32 GetMaxRetriesForResult(EAnthropicCallResult Result, const FOrlixAIAgentConfig& RunConfig);
	/** Seconds to wait before retry RetryIndex + 1; a positive RetryAfterSeconds wins. */
	static double ComputeRetryDelay(int32 RetryIndex, const FOrlixAIAgentConfig& RunConfig, double RetryAfterSeconds);
	/** The message and remedies shown for a failed call to the service named by Service. */
	static FUserFacingError BuildUserFacingError(const FAnthropicCallOutcome& Outcome, const FModelServiceNames& Service);
	/** The names of the service that the run's model is reached through, with the host of its endpoint. */
	static FModelServiceNames NameModelService(const FOrlixAIAgentConfig& RunConfig);
	/**
	 * BuildUserFacingError for the run's model service, replaced by the Codex proxy's own advice when a Codex model's
	 * call was refused for its key.
	 */
	static FUserFacingError BuildUserFacingErrorForRun(const FAnthropicCallOutcome& Outcome, const FOrlixAIAgentConfig& RunConfig);
	/** The curl argument text of one call, with every quoted value escaped; the header lines go to curl's standard input. */
	static FString BuildCurlArguments(const FString& Url, const FString& BodyPath, const FString& ReplyPath);
	/** Empty when the endpoint may be used; otherwise the reason, naming the setting that holds it. */
	static FString CheckModelEndpoint(const FString& Url, const FString& SettingName);

	/** Set by the panel launch: an interactive user can answer ask_user. */
	bool bUserAvailable = false;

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

private:
	struct FRunState;

	void SendEvent(const FString& Type, const FString& Json) const;
	void MakeStreamCallbacks(FRunState& Run, FStreamCallback& OutOnTextDelta, FStreamCallback& OutOnThinking, FStreamCallback& OutOnThinkingDelta) const;
	TSharedPtr<FJsonValue> MakeUserMessage(const FString& Task, const FString& ImagesJson) const;
	void WriteSessionStartEntry() const;
	void WriteUserMessageEntry(const FString& Task, const FString& ImagesJson) const;
	/** The turns of a run from the first model call to one of its ends. */
	FString RunTurns(FRunState& Run);
	void AccountUsage(FRunState& Run, const TSharedPtr<FJsonObject>& Usage);
	void ContinueTruncatedReply(FRunState& Run, const TArray<TSharedPtr<FJsonValue>>& KeptBlocks);
	/** One tool turn; false when an abort ended it before every call ran. */
	bool ExecuteToolCalls(FRunState& Run, const TArray<TSharedPtr<FJsonValue>>& KeptBlocks, const TArray<FOrlixAIToolCall>& ToolCalls);
	/** The guards, then ExecuteTool; bOutShortCircuited when a guard answered without running the tool. */
	FString RunOneToolCall(FRunState& Run, const FOrlixAIToolCall& Call, const FString& Key, bool& bOutShortCircuited);
	FString CapToolResult(const FString& ToolName, const TSharedPtr<FJsonObject>& Args, const FString& Result) const;
	void AppendBudgetNotes(FRunState& Run, TArray<TSharedPtr<FJsonValue>>& Results) const;
	void ChooseOutputTokens(const FRunState& Run, const TArray<FOrlixAIToolCall>& ToolCalls);
	void CheckContextAfterToolTurn(TArray<TSharedPtr<FJsonValue>>& History);
	FString FinishRun(FRunState& Run, const TCHAR* DoneStatus, const TCHAR* MetaStatus, const FString& StopReason, const FString& ReturnText);
	FString FailRun(FRunState& Run, const FAnthropicCallOutcome& Outcome);
	void WriteSessionSummary(const FString& Status, const FString& StopReason) const;
	/** The run-start record, then the user's message record (index 0). */
	void ReportRunStartTelemetry(FRunState& Run, const FString& Task) const;
	/** One message record {"blocks": Blocks}; an assistant record also names the model and the latest call's tokens. */
	void ReportMessageTelemetry(FRunState& Run, const TCHAR* Role, const TArray<TSharedPtr<FJsonValue>>& Blocks) const;
	/** The run-end record, at most once per run. */
	void ReportRunEndTelemetry(FRunState& Run, const FString& Status, const FString& StopReason, const FString& ErrorMessage) const;
	FString HandleEnterPlanMode();
	FString HandleExitPlanMode(const TSharedPtr<FJsonObject>& Args);
	FString HandleDiscoverTools(const TSharedPtr<FJsonObject>& Args);
	/** Sleeps for the back-off in short slices; false when an abort cut it short. */
	bool WaitForRetry(double DelaySeconds) const;

	FOrlixAIModule& Module;
	FOrlixAIAgentConfig Config;
	/** Written by Abort on any thread, polled by the run. */
	std::atomic<bool> bAbortRequested{false};
	TUniquePtr<ILLMProvider> Provider;
	FEventRef CompletionEvent{EEventMode::ManualReset};
	/** Guards CurrentProcess against Abort. */
	FCriticalSection ProcessLock;
	FProcHandle CurrentProcess;
	/** The UTF-8 request body of the model call in progress; kept between calls so its pages are reused. */
	TArray<uint8> RequestBodyBytes;
	FString SessionId;
	FString Blueprint;
	FString SystemPrompt;
	FString CompactPrompt;
	TArray<TSharedPtr<FJsonValue>> CoreTools;
	TMap<FString, TSharedPtr<FJsonValue>> ExtendedToolSchemas;
	TArray<TSharedPtr<FJsonValue>> ActiveTools;
	TSet<FString> DiscoveredTools;
	/** Discovery order of DiscoveredTools, so the tools array keeps a stable order. */
	TArray<FString> DiscoveredToolOrder;
	bool bConfigLoaded = false;
	bool bPlanMode = false;
	bool bPlanReady = false;
	FString PlanBody;
	FString PlanTitle;
	FString PlanDescription;
	FString PlanFilePath;
	FString PlanSlug;
	TArray<TSharedPtr<FJsonValue>> Todos;
	FEventRef AnswerEvent{EEventMode::ManualReset};
	/** Guards the pending question against SubmitAnswer. Never held together with ProcessLock. */
	FCriticalSection AnswerLock;
	FString PendingQuestionId;
	FString PendingAnswer;
	bool bAnswerReady = false;
	FOnAgentEvent OnEvent;
	int32 TotalInputTokens = 0;
	int32 TotalOutputTokens = 0;
	int32 TotalCacheReadTokens = 0;
	int32 TotalCacheWriteTokens = 0;
	int32 TurnCount = 0;
	double CostUsd = 0.0;
	int32 LastInputTokens = 0;
	int32 LastOutputTokens = 0;
	float ContextPercent = 0.0f;
};
