#pragma once

#include "CoreMinimal.h"
#include "OrlixAILLMProvider.h"

/**
 * The provider of MiniMax models, through MiniMax's Anthropic-compatible Messages API: the conversation and the
 * tools go out in the Anthropic shape unchanged, the system prompt as a plain string, with a bearer key and no
 * cache markers or beta features of its own. Replies are read by the Anthropic stream state.
 */
class ORLIXAI_API FMinimaxProvider : public ILLMProvider
{
public:
	virtual FString GetName() const override;
	virtual int32 CacheTtlSeconds() const override;
	virtual TSharedPtr<FJsonObject> BuildRequestBody(const FOrlixAIAgentConfig& Config, const TArray<TSharedPtr<FJsonValue>>& Messages,
		const TArray<TSharedPtr<FJsonValue>>& Tools, const FString& SystemPrompt, FLLMRequestShape& OutShape) const override;
	/** MINIMAX_BASE_URL, or the vendor's Anthropic-compatible base, without one trailing "/", then "/v1/messages". */
	virtual FString GetEndpointUrl(const FOrlixAIAgentConfig& Config) const override;
	virtual TArray<FString> GetExtraCurlHeaders(const FOrlixAIAgentConfig& Config, const FLLMRequestShape& Shape) const override;
	virtual TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> CreateStreamState() const override;
	/** Keeps the body as the outcome's Response and takes the error's "type", replaced by its "code", and "message". */
	virtual void ParseErrorBody(const TSharedPtr<FJsonObject>& Body, FAnthropicCallOutcome& Outcome) const override;
};
