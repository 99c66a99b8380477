#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAILog.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

/**
 * Folds the events of an OpenAI Responses stream into the canonical response. Output-text deltas are handed out as
 * they arrive; text, function calls and reasoning summaries become blocks when their closing events arrive, in that
 * order. A "response.failed" or "error" event is reported through HasStreamError; what was gathered before it stays.
 */
class FOpenAIStreamState : public ILLMStreamState
{
public:
	virtual bool ProcessEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Data, FString& OutTextDelta) override;
	virtual TSharedPtr<FJsonObject> BuildResponseJson() const override;
	virtual bool HasStreamError(FString& OutMessage, FString& OutCode) const override;

private:
	void FinalizeTextBlock();
	void FinalizeFunctionCallBlock(const FString& CallId, const FString& Name, const FString& Arguments);
	void ExtractUsage(const TSharedPtr<FJsonObject>& Data);
	void ExtractStreamError(const TSharedPtr<FJsonObject>& Data);
	void CloseFunctionCallItem(const FJsonObject& Item);
	void CloseReasoningSummary(const FJsonObject& Data);
	void RecordStreamFailure(const FString& EventType, const TSharedPtr<FJsonObject>& Data);
	bool IsClosedCallId(const FString& CallId) const;

	/** Output text received since the last text block was closed. */
	FString AccumulatedText;
	/** Argument text of the function call in progress. */
	FString AccumulatedArguments;
	/** Reasoning-summary text received since the last thinking block was closed. */
	FString AccumulatedReasoning;
	TArray<TSharedPtr<FJsonValue>> ContentBlocks;
	bool bHasToolUse = false;
	/** Set by "response.incomplete" or a failure event; empty otherwise. */
	FString StopReason;
	int32 InputTokens = 0;
	int32 OutputTokens = 0;
	int32 CachedTokens = 0;
	bool bHasStreamError = false;
	/** A terminal event ("response.completed", "response.incomplete" or a failure) arrived. */
	bool bResponseFinished = false;
	FString StreamErrorMessage;
	FString StreamErrorCode;
	/** The fragment of an arguments or reasoning delta, read into one buffer kept from event to event. */
	FString DeltaFragment;
	/** Call ids already closed in this stream, so that a repeated "done" event does not run a tool twice. */
	TArray<FString> ClosedCallIds;
	/** The same ids in a set that ignores case: a quick first check before the exact one. */
	TSet<FString> ClosedCallIdsAnyCase;
};

namespace OpenAIResponsesSSE
{
	constexpr int32 MaxLoggedArgumentsChars = 200;
	constexpr int32 MaxLoggedErrorChars = 300;

	inline const TSharedPtr<FJsonObject>* FindObjectField(const FJsonObject& Object, const TCHAR* FieldName)
	{
		const TSharedPtr<FJsonObject>* Field = nullptr;
		return Object.TryGetObjectField(FieldName, Field) ? Field : nullptr;
	}
}

inline bool FOpenAIStreamState::ProcessEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Data, FString& OutTextDelta)
{
	using namespace OpenAIResponsesSSE;
	OutTextDelta.Reset();
	if (!Data.IsValid())
	{
		UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState::ProcessEvent: null Data for event '%s' — skipping"), *EventType);
		return false;
	}
	if (EventType == TEXT("response.output_text.delta"))
	{
		if (!Data->TryGetStringField(TEXT("delta"), OutTextDelta))
		{
			UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: response.output_text.delta missing 'delta' field — skipping"));
			return false;
		}
		AccumulatedText += OutTextDelta;
		return true;
	}
	if (EventType == TEXT("response.output_text.done"))
	{
		FinalizeTextBlock();
	}
	else if (EventType == TEXT("response.output_item.added"))
	{
		const TSharedPtr<FJsonObject>* Item = FindObjectField(*Data, TEXT("item"));
		FString ItemType;
		if (!Item)
		{
			UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: response.output_item.added missing 'item' — skipping"));
		}
		else if ((*Item)->TryGetStringField(TEXT("type"), ItemType) && ItemType == TEXT("function_call"))
		{
			AccumulatedArguments.Reset();
		}
	}
	else if (EventType == TEXT("response.function_call_arguments.delta"))
	{
		FString& Delta = DeltaFragment;
		Delta.Reset();
		if (Data->TryGetStringField(TEXT("delta"), Delta))
		{
			AccumulatedArguments += Delta;
		}
		else
		{
			UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: function_call_arguments.delta missing 'delta' — skipping"));
		}
	}
	else if (EventType == TEXT("response.function_call_arguments.done"))
	{
		Data->TryGetStringField(TEXT("arguments"), AccumulatedArguments);
	}
	else if (EventType == TEXT("response.output_item.done"))
	{
		const TSharedPtr<FJsonObject>* Item = FindObjectField(*Data, TEXT("item"));
		FString ItemType;
		if (!Item)
		{
			UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: response.output_item.done missing 'item' — skipping"));
		}
		else if ((*Item)->TryGetStringField(TEXT("type"), ItemType) && ItemType == TEXT("function_call"))
		{
			CloseFunctionCallItem(**Item);
		}
		else if (ItemType == TEXT("message"))
		{
			FinalizeTextBlock();
		}
	}
	else if (EventType == TEXT("response.completed"))
	{
		bResponseFinished = true;
		ExtractUsage(Data);
	}
	else if (EventType == TEXT("response.incomplete"))
	{
		bResponseFinished = true;
		ExtractUsage(Data);
		// Whatever the reason the response gives, the reply stopped short of its end.
		StopReason = TEXT("max_tokens");
	}
	else if (EventType == TEXT("response.failed") || EventType == TEXT("error"))
	{
		RecordStreamFailure(EventType, Data);
	}
	else if (EventType == TEXT("response.reasoning_summary_text.delta"))
	{
		FString& Delta = DeltaFragment;
		Delta.Reset();
		if (Data->TryGetStringField(TEXT("delta"), Delta))
		{
			AccumulatedReasoning += Delta;
			if (OnThinkingDelta && !Delta.IsEmpty())
			{
				OnThinkingDelta(Delta);
			}
		}
	}
	else if (EventType == TEXT("response.reasoning_summary_text.done"))
	{
		CloseReasoningSummary(*Data);
	}
	else
	{
		UE_LOG(LogOrlixAIOpenAIStream, Log, TEXT("FOpenAIStreamState: unhandled event type '%s' — skipping"), *EventType);
	}
	return false;
}

inline void FOpenAIStreamState::CloseFunctionCallItem(const FJsonObject& Item)
{
	FString CallId;
	FString Name;
	FString Arguments;
	Item.TryGetStringField(TEXT("call_id"), CallId);
	Item.TryGetStringField(TEXT("name"), Name);
	Item.TryGetStringField(TEXT("arguments"), Arguments);
	if (CallId.IsEmpty())
	{
		UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: output_item.done function_call missing call_id — skipping"));
		return;
	}
	if (Name.IsEmpty())
	{
		UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: output_item.done function_call missing name — skipping"));
		return;
	}
	if (IsClosedCallId(CallId))
	{
		UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: output_item.done repeated for function_call '%s' — skipping"), *CallId);
		AccumulatedArguments.Reset();
		return;
	}
	if (Arguments.IsEmpty() && !AccumulatedArguments.IsEmpty())
	{
		Arguments = AccumulatedArguments;
	}
	FinalizeFunctionCallBlock(CallId, Name, Arguments);
}

inline bool FOpenAIStreamState::IsClosedCallId(const FString& CallId) const
{
	// Call ids are case-sensitive; the exact comparison runs only for ids the set finds.
	return ClosedCallIdsAnyCase.Contains(CallId)
		&& ClosedCallIds.ContainsByPredicate([&CallId](const FString& ClosedId) { return ClosedId.Equals(CallId, ESearchCase::CaseSensitive); });
}

inline void FOpenAIStreamState::CloseReasoningSummary(const FJsonObject& Data)
{
	Data.TryGetStringField(TEXT("text"), AccumulatedReasoning);
	if (OnThinkingComplete && !AccumulatedReasoning.IsEmpty())
	{
		OnThinkingComplete(AccumulatedReasoning);
	}
	TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
	Block->SetStringField(TEXT("type"), TEXT("thinking"));
	Block->SetStringField(TEXT("thinking"), AccumulatedReasoning);
	ContentBlocks.Add(MakeShared<FJsonValueObject>(Block));
	AccumulatedReasoning.Reset();
}

inline void FOpenAIStreamState::RecordStreamFailure(const FString& EventType, const TSharedPtr<FJsonObject>& Data)
{
	using namespace OpenAIResponsesSSE;
	bHasStreamError = true;
	ExtractStreamError(Data);
	StopReason = TEXT("end_turn");
	UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: terminal error event '%s' (code='%s'): %s"), *EventType, *StreamErrorCode,
		StreamErrorMessage.IsEmpty() ? TEXT("<no message>") : *StreamErrorMessage.Left(MaxLoggedErrorChars));
}

inline void FOpenAIStreamState::FinalizeTextBlock()
{
	if (AccumulatedText.IsEmpty())
	{
		return;
	}
	TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
	Block->SetStringField(TEXT("type"), TEXT("text"));
	Block->SetStringField(TEXT("text"), AccumulatedText);
	ContentBlocks.Add(MakeShared<FJsonValueObject>(Block));
	AccumulatedText.Reset();
}

inline void FOpenAIStreamState::FinalizeFunctionCallBlock(const FString& CallId, const FString& Name, const FString& Arguments)
{
	using namespace OpenAIResponsesSSE;
	const TSharedPtr<FJsonObject> Input = ParseToolInputObject(Arguments);
	if (!Arguments.IsEmpty() && !Input.IsValid())
	{
		UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: failed to parse function_call arguments as JSON — using empty input. args='%s'"),
			*Arguments.Left(MaxLoggedArgumentsChars));
	}
	TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
	Block->SetStringField(TEXT("type"), TEXT("tool_use"));
	Block->SetStringField(TEXT("id"), CallId);
	Block->SetStringField(TEXT("name"), Name);
	Block->SetObjectField(TEXT("input"), Input.IsValid() ? Input : MakeShared<FJsonObject>());
	ContentBlocks.Add(MakeShared<FJsonValueObject>(Block));
	ClosedCallIds.Add(CallId);
	ClosedCallIdsAnyCase.Add(CallId);
	bHasToolUse = true;
	AccumulatedArguments.Reset();
}

inline void FOpenAIStreamState::ExtractUsage(const TSharedPtr<FJsonObject>& Data)
{
	using namespace OpenAIResponsesSSE;
	const TSharedPtr<FJsonObject>* Response = FindObjectField(*Data, TEXT("response"));
	const TSharedPtr<FJsonObject>* Usage = Response ? FindObjectField(**Response, TEXT("usage")) : nullptr;
	if (!Usage)
	{
		return;
	}
	(*Usage)->TryGetNumberField(TEXT("input_tokens"), InputTokens);
	(*Usage)->TryGetNumberField(TEXT("output_tokens"), OutputTokens);
	if (const TSharedPtr<FJsonObject>* Details = FindObjectField(**Usage, TEXT("input_tokens_details")))
	{
		(*Details)->TryGetNumberField(TEXT("cached_tokens"), CachedTokens);
	}
}

inline void FOpenAIStreamState::ExtractStreamError(const TSharedPtr<FJsonObject>& Data)
{
	using namespace OpenAIResponsesSSE;
	auto ReadError = [this](const TSharedPtr<FJsonObject>* Error)
	{
		FString Text;
		if (!Error || !StreamErrorMessage.IsEmpty())
		{
			return;
		}
		if ((*Error)->TryGetStringField(TEXT("message"), Text) && !Text.IsEmpty())
		{
			StreamErrorMessage = Text;
		}
		if ((*Error)->TryGetStringField(TEXT("code"), Text) && !Text.IsEmpty())
		{
			StreamErrorCode = Text;
		}
	};
	// A failed response carries its error inside the response; a bare "error" event at its top level.
	const TSharedPtr<FJsonObject>* Response = FindObjectField(*Data, TEXT("response"));
	ReadError(Response ? FindObjectField(**Response, TEXT("error")) : nullptr);
	ReadError(FindObjectField(*Data, TEXT("error")));
	ReadError(&Data);
}

inline TSharedPtr<FJsonObject> FOpenAIStreamState::BuildResponseJson() const
{
	TSharedPtr<FJsonObject> Usage = MakeShared<FJsonObject>();
	Usage->SetNumberField(TEXT("input_tokens"), InputTokens);
	Usage->SetNumberField(TEXT("output_tokens"), OutputTokens);
	Usage->SetNumberField(TEXT("cache_read_input_tokens"), CachedTokens);
	Usage->SetNumberField(TEXT("cache_creation_input_tokens"), 0);

	TSharedPtr<FJsonObject> Response = MakeShared<FJsonObject>();
	Response->SetArrayField(TEXT("content"), ContentBlocks);
	Response->SetStringField(TEXT("stop_reason"), !StopReason.IsEmpty() ? StopReason : FString(bHasToolUse ? TEXT("tool_use") : TEXT("end_turn")));
	Response->SetObjectField(TEXT("usage"), Usage);
	return Response;
}

inline bool FOpenAIStreamState::HasStreamError(FString& OutMessage, FString& OutCode) const
{
	if (bHasStreamError)
	{
		OutMessage = StreamErrorMessage;
		OutCode = StreamErrorCode;
	}
	else if (!bResponseFinished)
	{
		// A stream that ended without its terminal event never finished: a failure with no message or code of its own.
		OutMessage.Empty();
		OutCode.Empty();
		return true;
	}
	return bHasStreamError;
}
