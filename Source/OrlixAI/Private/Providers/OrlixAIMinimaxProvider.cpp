/*
 * Sends a conversation to MiniMax through its Anthropic-compatible messages endpoint. Messages and
 * tool schemas go into the body as they come in, and the reply is read through the Anthropic
 * stream adapter, so what differs here is the model id, the base address, the bearer key and the
 * reading of errors.
 */
#include "OrlixAIMinimaxProvider.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/PlatformMisc.h"
#include "OrlixAIAgent.h"
#include "OrlixAIAnthropicProvider.h"

namespace
{
	constexpr int32 MinimaxCacheTtlSeconds = 300;
	const TCHAR* const DefaultMinimaxBaseUrl = TEXT("https://api.minimax.io/anthropic");
}

FString FMinimaxProvider::GetName() const
{
	return TEXT("minimax");
}

int32 FMinimaxProvider::CacheTtlSeconds() const
{
	return MinimaxCacheTtlSeconds;
}

TSharedPtr<FJsonObject> FMinimaxProvider::BuildRequestBody(const FOrlixAIAgentConfig& Config, const TArray<TSharedPtr<FJsonValue>>& Messages,
	const TArray<TSharedPtr<FJsonValue>>& Tools, const FString& SystemPrompt, FLLMRequestShape& OutShape) const
{
	// Fast mode changes the model only for this one id, letter case aside: "minimax-m2.7" goes out
	// as "MiniMax-M2.7-highspeed", while any other id is sent as configured.
	const bool bHighspeed = Config.bFastMode && Config.Model.Equals(TEXT("MiniMax-M2.7"), ESearchCase::IgnoreCase);

	TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("model"), bHighspeed ? FString(TEXT("MiniMax-M2.7-highspeed")) : Config.Model);
	Body->SetNumberField(TEXT("max_tokens"), Config.MaxTokens);
	Body->SetBoolField(TEXT("stream"), true);
	FOrlixAIAgent::ApplyModelRequestShape(Body, Config, OutShape.bThinkingEnabled, OutShape.bEffortEnabled);
	Body->SetStringField(TEXT("system"), SystemPrompt);
	Body->SetArrayField(TEXT("tools"), Tools);
	Body->SetArrayField(TEXT("messages"), Messages);
	return Body;
}

FString FMinimaxProvider::GetEndpointUrl(const FOrlixAIAgentConfig& Config) const
{
	FString BaseUrl = FPlatformMisc::GetEnvironmentVariable(TEXT("MINIMAX_BASE_URL"));
	if (BaseUrl.IsEmpty())
	{
		BaseUrl = DefaultMinimaxBaseUrl;
	}
	// The path added below starts with its own slash, so a base ending in "/anthropic/" still
	// gives "/anthropic/v1/messages". One trailing slash is removed, not a run of them.
	if (BaseUrl.EndsWith(TEXT("/")))
	{
		BaseUrl.LeftChopInline(1);
	}
	return FString::Printf(TEXT("%s/v1/messages"), *BaseUrl);
}

TArray<FString> FMinimaxProvider::GetExtraCurlHeaders(const FOrlixAIAgentConfig& Config, const FLLMRequestShape& Shape) const
{
	return {FString::Printf(TEXT("Authorization: Bearer %s"), *Config.MinimaxApiKey)};
}

TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> FMinimaxProvider::CreateStreamState() const
{
	return MakeShared<FAnthropicStreamStateAdapter, ESPMode::ThreadSafe>();
}

void FMinimaxProvider::ParseErrorBody(const TSharedPtr<FJsonObject>& Body, FAnthropicCallOutcome& Outcome) const
{
	if (!Body.IsValid())
	{
		return;
	}
	// Set before looking for "error", so the caller has the whole body even when it holds no such
	// object.
	Outcome.Response = Body;
	const TSharedPtr<FJsonObject>* Error = nullptr;
	// The field reads below leave their target alone when a field is missing, so the type stays in
	// ErrorType when there is no code.
	if (!Body->TryGetObjectField(TEXT("error"), Error))
	{
		return;
	}
	(*Error)->TryGetStringField(TEXT("type"), Outcome.ErrorType);
	// MiniMax's own error code is more specific than the type; a numeric code is taken in its text form.
	(*Error)->TryGetStringField(TEXT("code"), Outcome.ErrorType);
	(*Error)->TryGetStringField(TEXT("message"), Outcome.ErrorMessage);
}
