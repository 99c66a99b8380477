// Feeds arbitrary bytes, read as UTF-8, to what the agent reads from a model service and from its own history.
// The first byte picks the path: a streamed reply through one provider's event parsing, then the turn's reading
// of the canonical response and the provider's error-body reading; or a JSON history through the repairs,
// microcompaction and a trim (no compact prompt is loaded, so the trim summarizes without a model call).
// Nothing may crash, hang or read out of bounds.
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OrlixAIAgent.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAIModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include <cstddef>
#include <cstdint>

namespace
{
	const TCHAR* const ProviderModels[] = {TEXT("claude-sonnet-4-5"), TEXT("gpt-5"), TEXT("MiniMax-M2")};
	constexpr uint8 ProviderCount = UE_ARRAY_COUNT(ProviderModels);

	void FuzzStreamedReply(const FString& ModelId, const FString& Text)
	{
		const TUniquePtr<ILLMProvider> Provider = MakeProviderForModel(ModelId);
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> State = Provider->CreateStreamState();
		State->OnThinkingComplete = [](const FString&) {};
		State->OnThinkingDelta = [](const FString&) {};
		ProcessServerSentEvents(Text, *State, [](const FString&) {});
		FString Message;
		FString Code;
		State->HasStreamError(Message, Code);

		TArray<TSharedPtr<FJsonValue>> KeptBlocks;
		TArray<FOrlixAIToolCall> ToolCalls;
		FString ReplyText;
		FOrlixAIAgent::ReadReplyBlocks(State->BuildResponseJson(), KeptBlocks, ToolCalls, ReplyText);

		// The same bytes as a failed call's error body.
		TSharedPtr<FJsonObject> ErrorBody;
		if (FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), ErrorBody) && ErrorBody.IsValid())
		{
			FAnthropicCallOutcome Outcome;
			Provider->ParseErrorBody(ErrorBody, Outcome);
		}
	}

	void FuzzHistory(const FString& Text)
	{
		TArray<TSharedPtr<FJsonValue>> Messages;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Messages))
		{
			return;
		}
		static FOrlixAIModule Module;
		FOrlixAIAgent Agent(Module, FOrlixAIAgentConfig());
		FOrlixAIAgent::FilterThinkingFromHistory(Messages);
		FOrlixAIAgent::ValidateToolPairing(Messages);
		FOrlixAIAgent::MicrocompactToolResults(Messages, 2);
		Agent.TrimConversation(Messages);
		FOrlixAIAgent::ValidateToolPairing(Messages);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
	{
		return 0;
	}
	const uint8 Path = Data[0] % (ProviderCount + 1);
	const FUTF8ToTCHAR Decoded(reinterpret_cast<const ANSICHAR*>(Data + 1), static_cast<int32>(Size - 1));
	const FString Text(Decoded.Length(), Decoded.Get());
	if (Path < ProviderCount)
	{
		FuzzStreamedReply(ProviderModels[Path], Text);
	}
	else
	{
		FuzzHistory(Text);
	}
	return 0;
}
