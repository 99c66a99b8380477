#pragma once

#include "CoreMinimal.h"
#include "OrlixAILLMProvider.h"

/**
 * The provider of OpenAI models, through the Responses API. Codex ids go to the local Codex proxy with its own key;
 * every other id goes to the API with the OpenAI key. The conversation is translated from the Anthropic shape into
 * Responses input items, and the streamed reply is folded back into the canonical response.
 */
class ORLIXAI_API FOpenAIProvider : public ILLMProvider
{
public:
	virtual FString GetName() const override;
	virtual int32 CacheTtlSeconds() const override;
	virtual TSharedPtr<FJsonObject> BuildRequestBody(const FOrlixAIAgentConfig& Config, const TArray<TSharedPtr<FJsonValue>>& Messages,
		const TArray<TSharedPtr<FJsonValue>>& Tools, const FString& SystemPrompt, FLLMRequestShape& OutShape) const override;
	/** The Codex proxy for Codex ids, else OPENAI_BASE_URL or the vendor's API base, then "/v1/responses". */
	virtual FString GetEndpointUrl(const FOrlixAIAgentConfig& Config) const override;
	/** The bearer key of the route, then the organisation and project ids of the environment when set. */
	virtual TArray<FString> GetExtraCurlHeaders(const FOrlixAIAgentConfig& Config, const FLLMRequestShape& Shape) const override;
	virtual TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> CreateStreamState() const override;
	/** Takes the error's message and its code (else its type), and the numbers of a context-length error. */
	virtual void ParseErrorBody(const TSharedPtr<FJsonObject>& Body, FAnthropicCallOutcome& Outcome) const override;

	/** Reasoning models get a "reasoning" object instead of a temperature. */
	static bool IsReasoningModel(const FString& ModelId);
	/**
	 * Appends the Responses input items of one conversation message: user text and tool results in block order;
	 * an assistant's joined text, then its tool calls. Reasoning, images and other roles are not carried.
	 */
	static void TranslateMessage(const TSharedPtr<FJsonObject>& Message, TArray<TSharedPtr<FJsonValue>>& OutItems);
	/** The object as compact JSON text; "{}" for a null pointer. */
	static FString SerializeJsonObject(const TSharedPtr<FJsonObject>& Object);
};
