#pragma once

#include "CoreMinimal.h"
#include "OrlixAILLMProvider.h"

template <class CharType>
class TJsonReader;

/** One server-sent event as the Anthropic accumulator takes it. */
struct FAnthropicSSEEvent
{
	/** The text after "event: ". */
	FString EventType;
	/** The event's data; null when there is none. */
	TSharedPtr<FJsonObject> Data;
};

/**
 * Folds the events of an Anthropic Messages stream (also MiniMax's compatible stream) into the canonical response:
 * a message start with the input usage, per content block a start, deltas and a stop, a message delta with the stop
 * reason and the output usage, a message stop. Deltas go to their accumulator whatever block is open; a block
 * enters the response only at its stop, and only when its type is one the conversation can carry.
 */
class ORLIXAI_API FAnthropicStreamState
{
public:
	/** Returns true exactly for a text delta, whose text it leaves in OutTextDelta. */
	bool ProcessEvent(const FAnthropicSSEEvent& Event, FString& OutTextDelta);
	/**
	 * Folds a "content_block_delta" event from its data text, read token by token, exactly as ProcessEvent folds
	 * the same text parsed; bOutTextDelta is what ProcessEvent would return. Returns false, having changed nothing
	 * but OutTextDelta, when the text is not one JSON object or its delta is not an object of string members; the
	 * caller then parses the text for ProcessEvent.
	 */
	bool TryApplyDeltaText(FStringView DataText, FString& OutTextDelta, bool& bOutTextDelta);
	/**
	 * Opens a block from the text of its "content_block_start" event, read token by token, exactly as ProcessEvent
	 * does from the same text parsed. Returns false, having changed nothing, when the text is not one JSON object,
	 * its block is not an object of string type, id and name, or the block is a redacted one, which is kept as parsed.
	 */
	bool TryStartBlockText(FStringView DataText);
	/** Closes the open block: appends it to ContentBlocks when its type is known, then empties the accumulators. */
	void FinalizeCurrentBlock();
	TSharedPtr<FJsonObject> BuildResponseJson() const;

	/** A "message_stop" event has arrived; informative only. */
	bool bStreamComplete = false;
	TFunction<void(const FString&)> OnThinkingDelta;
	TFunction<void(const FString&)> OnThinkingComplete;
	TArray<TSharedPtr<FJsonValue>> ContentBlocks;
	FString CurrentBlockType;
	FString CurrentText;
	FString CurrentToolInputJson;
	FString CurrentToolId;
	FString CurrentToolName;
	FString CurrentThinking;
	FString CurrentSignature;
	/** The start object of an open redacted thinking block, which goes back to the service unchanged. */
	TSharedPtr<FJsonObject> CurrentRedactedBlock;
	FString StopReason;
	int32 InputTokens = 0;
	int32 OutputTokens = 0;
	int32 CacheReadInputTokens = 0;
	int32 CacheCreationInputTokens = 0;
	/** An "error" event has arrived: the service gave up mid-stream. */
	bool bHasStreamError = false;
	/** The "type" of that error (such as "overloaded_error"); the call outcome's error code. */
	FString StreamErrorType;
	FString StreamErrorMessage;

private:
	void ReadMessageStart(const FJsonObject& Data);
	void StartBlock(const FJsonObject& Data);
	/** Empties the text, tool input, thinking and signature gathered for a block, as a new one starts. */
	void ResetBlockContent();
	bool ApplyDelta(const FJsonObject& Data, FString& OutTextDelta);
	void ReadMessageDelta(const FJsonObject& Data);
	void RecordStreamError(const FJsonObject& Data);
	/** The open block as the response holds it, with a copy of its gathered text; null for a type the conversation cannot carry. */
	TSharedPtr<FJsonObject> MakeFinishedBlock();

	/**
	 * Reads the string members of a delta object whose start was just read: the kind its type names into OutKind
	 * (INDEX_NONE for none), a text fragment into TextFragment; false when one is of another kind of value.
	 */
	bool ReadDeltaMembers(TJsonReader<TCHAR>& Reader, FString& TextFragment, int32& OutKind);
	/** Folds a delta of the kind at Kind (of the fragment kinds, INDEX_NONE for none) with its fragment. */
	bool FoldDelta(int32 Kind, const FString& Fragment);

	/** A parsed delta's type and fragment, read into buffers kept from delta to delta. */
	FString DeltaType;
	FString DeltaFragment;
	/**
	 * Each kind of fragment but text (read straight into the text delta handed out) of a delta read token by token,
	 * whose type may come after it; by kind, from the one after text.
	 */
	FString DeltaFragments[3];
};

/** The stream state of the Anthropic and MiniMax providers: owns one FAnthropicStreamState and forwards to it. */
class ORLIXAI_API FAnthropicStreamStateAdapter : public ILLMStreamState
{
public:
	/** Binds the owned state's callbacks to this adapter's, looked up at call time so they may be bound later. */
	FAnthropicStreamStateAdapter();
	FAnthropicStreamStateAdapter(const FAnthropicStreamStateAdapter&) = delete;
	FAnthropicStreamStateAdapter& operator=(const FAnthropicStreamStateAdapter&) = delete;

	virtual bool ProcessEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Data, FString& OutTextDelta) override;
	/**
	 * Reads content block deltas, the bulk of a stream, and block starts token by token; takes block and message stops
	 * once their data is one object; passes over events of types the state does not read without parsing them.
	 */
	virtual bool TryProcessEventText(const FString& EventType, FStringView DataText, FString& OutTextDelta, bool& bOutTextDelta) override;
	virtual TSharedPtr<FJsonObject> BuildResponseJson() const override;
	/** Reports an in-stream "error" event: its message, and its type as the code. */
	virtual bool HasStreamError(FString& OutMessage, FString& OutCode) const override;

private:
	FAnthropicStreamState State;
	/** The event being handed over, kept from event to event so its type text reuses one buffer. */
	FAnthropicSSEEvent Event;
};

/**
 * The provider of the Anthropic Messages API, and of every model id that is neither an OpenAI nor a MiniMax id.
 * The body carries one prompt-cache marker on the system prompt and one on the newest block of the conversation.
 */
class ORLIXAI_API FAnthropicProvider : public ILLMProvider
{
public:
	virtual FString GetName() const override;
	virtual int32 CacheTtlSeconds() const override;
	/** Moves the conversation's cache marker to its newest block, in the caller's message objects. */
	virtual TSharedPtr<FJsonObject> BuildRequestBody(const FOrlixAIAgentConfig& Config, const TArray<TSharedPtr<FJsonValue>>& Messages,
		const TArray<TSharedPtr<FJsonValue>>& Tools, const FString& SystemPrompt, FLLMRequestShape& OutShape) const override;
	virtual FString GetEndpointUrl(const FOrlixAIAgentConfig& Config) const override;
	virtual TArray<FString> GetExtraCurlHeaders(const FOrlixAIAgentConfig& Config, const FLLMRequestShape& Shape) const override;
	virtual TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> CreateStreamState() const override;
	/** Keeps the body as the outcome's Response and takes the error's "type" and "message". */
	virtual void ParseErrorBody(const TSharedPtr<FJsonObject>& Body, FAnthropicCallOutcome& Outcome) const override;
};
