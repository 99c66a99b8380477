#pragma once

#include "CoreMinimal.h"
#include "Containers/StringView.h"

class FJsonObject;
class FJsonValue;
struct FAnthropicCallOutcome;
struct FOrlixAIAgentConfig;

/** What a request body build decided, for the header build of the same request. */
struct FLLMRequestShape
{
	/** The body enables extended thinking. */
	bool bThinkingEnabled = false;
	/** The body carries an effort setting. */
	bool bEffortEnabled = false;
};

/**
 * Folds the server-sent events of one streamed reply, in arrival order, into the canonical response:
 * {"content": [finished blocks], "stop_reason": "...", "usage": {"input_tokens", "output_tokens",
 * "cache_read_input_tokens", "cache_creation_input_tokens"}}. One state serves exactly one call, on one thread.
 */
class ORLIXAI_API ILLMStreamState
{
public:
	virtual ~ILLMStreamState() = default;

	/**
	 * Folds one event into the state. Empties OutTextDelta first; returns true exactly when the event carried
	 * visible reply text, which it leaves in OutTextDelta. Unknown events are ignored.
	 */
	virtual bool ProcessEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Data, FString& OutTextDelta) = 0;
	/**
	 * Folds one event straight from its data text, for the events a state reads token by token rather than as a
	 * value tree. Returns false, having changed nothing, for an event it does not read so; the caller then hands
	 * the parsed data to ProcessEvent. Otherwise the event is folded exactly as ProcessEvent folds its parsed data,
	 * and bOutTextDelta is what ProcessEvent would have returned.
	 */
	virtual bool TryProcessEventText(const FString& EventType, FStringView DataText, FString& OutTextDelta, bool& bOutTextDelta) { return false; }
	/** A new canonical response built from the state; blocks still open are left out. Changes nothing. */
	virtual TSharedPtr<FJsonObject> BuildResponseJson() const = 0;
	/**
	 * Whether the stream reported a failure, or ended without finishing (no stop reason or terminal event); fills
	 * the message and code only when it returns true (empty for a stream that never finished).
	 */
	virtual bool HasStreamError(FString& OutMessage, FString& OutCode) const { return false; }

	/** Called with the whole text of a thinking block (or reasoning summary) when it ends; may stay unbound. */
	TFunction<void(const FString&)> OnThinkingComplete;
	/** Called with each fragment of thinking text as it arrives; may stay unbound. */
	TFunction<void(const FString&)> OnThinkingDelta;
};

/**
 * One model service. Providers are stateless: every operation but the destructor is const, one provider serves
 * every call of a run, and each call gets a fresh stream state. The caller adds "Content-Type: application/json"
 * to the header lines itself.
 */
class ORLIXAI_API ILLMProvider
{
public:
	virtual ~ILLMProvider() = default;

	/** "anthropic", "openai" or "minimax". */
	virtual FString GetName() const = 0;
	/** Lifetime of the service's prompt cache in seconds. */
	virtual int32 CacheTtlSeconds() const = 0;
	/** The JSON body of one streamed request; may change the conversation's message objects, never their number. */
	virtual TSharedPtr<FJsonObject> BuildRequestBody(const FOrlixAIAgentConfig& Config, const TArray<TSharedPtr<FJsonValue>>& Messages,
		const TArray<TSharedPtr<FJsonValue>>& Tools, const FString& SystemPrompt, FLLMRequestShape& OutShape) const = 0;
	virtual FString GetEndpointUrl(const FOrlixAIAgentConfig& Config) const = 0;
	/** Complete header lines ("Name: value"), in sending order. Check them with ValidateCurlHeaderLines before use. */
	virtual TArray<FString> GetExtraCurlHeaders(const FOrlixAIAgentConfig& Config, const FLLMRequestShape& Shape) const = 0;
	virtual TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> CreateStreamState() const = 0;
	/** Copies what a failed call's error body says into the outcome; never writes its Result or HttpStatus. */
	virtual void ParseErrorBody(const TSharedPtr<FJsonObject>& Body, FAnthropicCallOutcome& Outcome) const = 0;
};

/** The id, lower-cased, starts with "gpt-", "gpt5", "o3", "o4" or "codex". */
ORLIXAI_API bool IsOpenAIModel(const FString& ModelId);
/** The id contains "codex": the OpenAI provider sends it to the Codex proxy. */
ORLIXAI_API bool IsCodexModelId(const FString& ModelId);
/** The id, lower-cased, starts with "minimax-". */
ORLIXAI_API bool IsMinimaxModel(const FString& ModelId);
/** The provider of a model id; every id gets one, the Anthropic provider being the default. */
ORLIXAI_API TUniquePtr<ILLMProvider> MakeProviderForModel(const FString& ModelId);

/**
 * A tool call's input from the text a model service streamed for it: the object, or null when the text is not one
 * JSON object or nests objects and arrays more than 64 levels deep. The tools take inputs a few levels deep; the
 * engine's JSON reader has no nesting limit, and the tree of a deeper input would be walked and freed by recursion on
 * the agent's pool thread.
 */
ORLIXAI_API TSharedPtr<FJsonObject> ParseToolInputObject(FStringView Text);

/**
 * Checks the header lines of a request before they are handed to curl: a value holding a line break, a NUL or a
 * double quote could end the header or the argument early and inject others, so such a line is refused whole.
 * Returns false with a message that names the header (never its value).
 */
ORLIXAI_API bool ValidateCurlHeaderLines(const TArray<FString>& HeaderLines, FString& OutError);

/**
 * Feeds a recorded server-sent event stream to a stream state: "event: " lines set the type, "data: " lines (both prefixes in any letter case)
 * fill the data (joined by line feeds), an empty line ends the event. The data is cut after the brace that
 * closes its first top-level JSON object and handed over when it parses as an object; OnTextDelta receives the
 * reply text of each event that carried some. Other lines are ignored.
 */
ORLIXAI_API void ProcessServerSentEvents(FStringView StreamText, ILLMStreamState& State, TFunctionRef<void(const FString&)> OnTextDelta);
