#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAILog.h"
#include "Providers/OrlixAIKeptText.h"
#include "Providers/OrlixAIStreamEventText.h"
#include "Providers/OrlixAIToolInputJsonValue.h"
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
	/**
	 * Reads the deltas of output text, function call arguments and reasoning summaries, most of a stream, from their
	 * text when their "delta" is a string, and the ends of output text and of reasoning summaries, which repeat the
	 * whole text, without building it. Every other event, and one of these that reads otherwise when parsed (a delta
	 * without a string "delta"), is left to be parsed.
	 */
	virtual bool TryProcessEventText(const FString& EventType, FStringView DataText, FString& OutTextDelta, bool& bOutTextDelta) override;
	virtual TSharedPtr<FJsonObject> BuildResponseJson() const override;
	virtual bool HasStreamError(FString& OutMessage, FString& OutCode) const override;

private:
	/** The kinds of delta event whose fragments the state gathers. */
	enum class EDeltaEvent
	{
		OutputText,
		Arguments,
		Reasoning,
		None
	};

	static EDeltaEvent FindDeltaEvent(FStringView EventType);
	/** Adds a fragment of the kind at Kind to what its block gathers; true for output text, which is handed out. */
	bool FoldDelta(EDeltaEvent Kind, const FString& Fragment);
	void FinalizeTextBlock();
	void FinalizeFunctionCallBlock(const FString& CallId, const FString& Name, FStringView Arguments);
	void ExtractUsage(const TSharedPtr<FJsonObject>& Data);
	void ExtractStreamError(const TSharedPtr<FJsonObject>& Data);
	void CloseFunctionCallItem(const FJsonObject& Item);
	/** Makes the reasoning summary gathered so far a thinking block. */
	void CloseReasoningSummary();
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

	/** A function call's arguments as its tool input, parsed when first read; arguments that read as no input are reported then. */
	class FArgumentsJsonValue : public FToolInputJsonValue
	{
	public:
		using FToolInputJsonValue::FToolInputJsonValue;

	protected:
		virtual void OnNotAnInput(const FString& Arguments) const override
		{
			UE_LOG(LogOrlixAIOpenAIStream, Warning, TEXT("FOpenAIStreamState: failed to parse function_call arguments as JSON — using empty input. args='%s'"),
				*Arguments.Left(MaxLoggedArgumentsChars));
		}
	};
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
		return FoldDelta(EDeltaEvent::OutputText, OutTextDelta);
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
		DeltaFragment.Reset();
		if (Data->TryGetStringField(TEXT("delta"), DeltaFragment))
		{
			FoldDelta(EDeltaEvent::Arguments, DeltaFragment);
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
		DeltaFragment.Reset();
		if (Data->TryGetStringField(TEXT("delta"), DeltaFragment))
		{
			FoldDelta(EDeltaEvent::Reasoning, DeltaFragment);
		}
	}
	else if (EventType == TEXT("response.reasoning_summary_text.done"))
	{
		// The summary's whole text, when the event gives it, stands for the fragments.
		Data->TryGetStringField(TEXT("text"), AccumulatedReasoning);
		CloseReasoningSummary();
	}
	else
	{
		UE_LOG(LogOrlixAIOpenAIStream, Log, TEXT("FOpenAIStreamState: unhandled event type '%s' — skipping"), *EventType);
	}
	return false;
}

inline bool FOpenAIStreamState::TryProcessEventText(const FString& EventType, FStringView DataText, FString& OutTextDelta, bool& bOutTextDelta)
{
	using OrlixAIStreamEventText::IsNamed;
	const EDeltaEvent Kind = FindDeltaEvent(EventType);
	if (Kind == EDeltaEvent::None)
	{
		if (IsNamed(EventType, TEXT("response.output_text.done")))
		{
			// The text block is closed whatever the data holds, once it is an object.
			if (!OrlixAIStreamEventText::IsOneObject(DataText))
			{
				return false;
			}
			FinalizeTextBlock();
		}
		else if (IsNamed(EventType, TEXT("response.reasoning_summary_text.done")))
		{
			// Read into the fragment's buffer first: what was gathered stays when the text is left to be parsed.
			bool bFound = false;
			if (!OrlixAIStreamEventText::ReadLastStringMember(DataText, TEXT("text"), DeltaFragment, bFound))
			{
				return false;
			}
			if (bFound)
			{
				Swap(AccumulatedReasoning, DeltaFragment);
			}
			CloseReasoningSummary();
		}
		else
		{
			return false;
		}
		OutTextDelta.Reset();
		bOutTextDelta = false;
		return true;
	}
	// Output text is read straight into the text handed out.
	FString& Fragment = Kind == EDeltaEvent::OutputText ? OutTextDelta : DeltaFragment;
	bool bFound = false;
	if (!OrlixAIStreamEventText::ReadLastStringMember(DataText, TEXT("delta"), Fragment, bFound) || !bFound)
	{
		OutTextDelta.Reset();
		return false;
	}
	if (Kind != EDeltaEvent::OutputText)
	{
		OutTextDelta.Reset();
	}
	bOutTextDelta = FoldDelta(Kind, Fragment);
	return true;
}

inline FOpenAIStreamState::EDeltaEvent FOpenAIStreamState::FindDeltaEvent(FStringView EventType)
{
	using OrlixAIStreamEventText::IsNamed;
	if (IsNamed(EventType, TEXT("response.output_text.delta")))
	{
		return EDeltaEvent::OutputText;
	}
	if (IsNamed(EventType, TEXT("response.function_call_arguments.delta")))
	{
		return EDeltaEvent::Arguments;
	}
	if (IsNamed(EventType, TEXT("response.reasoning_summary_text.delta")))
	{
		return EDeltaEvent::Reasoning;
	}
	return EDeltaEvent::None;
}

inline bool FOpenAIStreamState::FoldDelta(EDeltaEvent Kind, const FString& Fragment)
{
	switch (Kind)
	{
	case EDeltaEvent::OutputText:
		AccumulatedText += Fragment;
		return true;
	case EDeltaEvent::Arguments:
		AccumulatedArguments += Fragment;
		break;
	case EDeltaEvent::Reasoning:
		AccumulatedReasoning += Fragment;
		if (OnThinkingDelta && !Fragment.IsEmpty())
		{
			OnThinkingDelta(Fragment);
		}
		break;
	case EDeltaEvent::None:
		break;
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
	// The streamed arguments count when the item carries none.
	FinalizeFunctionCallBlock(CallId, Name, Arguments.IsEmpty() ? FStringView(AccumulatedArguments) : FStringView(Arguments));
}

inline bool FOpenAIStreamState::IsClosedCallId(const FString& CallId) const
{
	// Call ids are case-sensitive; the exact comparison runs only for ids the set finds.
	return ClosedCallIdsAnyCase.Contains(CallId)
		&& ClosedCallIds.ContainsByPredicate([&CallId](const FString& ClosedId) { return ClosedId.Equals(CallId, ESearchCase::CaseSensitive); });
}

inline void FOpenAIStreamState::CloseReasoningSummary()
{
	if (OnThinkingComplete && !AccumulatedReasoning.IsEmpty())
	{
		OnThinkingComplete(AccumulatedReasoning);
	}
	// Room for its two members only: a map's first room is for four, which a reply's blocks would keep unused.
	TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
	Block->Values.Reserve(2);
	Block->SetField(TEXT("type"), OrlixAIKeptText::BlockTypeValue(OrlixAIKeptText::EBlockType::Thinking));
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
	// Room for its two members only, as a reasoning block's.
	TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
	Block->Values.Reserve(2);
	Block->SetField(TEXT("type"), OrlixAIKeptText::BlockTypeValue(OrlixAIKeptText::EBlockType::Text));
	Block->SetStringField(TEXT("text"), AccumulatedText);
	ContentBlocks.Add(MakeShared<FJsonValueObject>(Block));
	AccumulatedText.Reset();
}

inline void FOpenAIStreamState::FinalizeFunctionCallBlock(const FString& CallId, const FString& Name, FStringView Arguments)
{
	TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
	Block->SetField(TEXT("type"), OrlixAIKeptText::BlockTypeValue(OrlixAIKeptText::EBlockType::ToolUse));
	Block->SetStringField(TEXT("id"), CallId);
	Block->SetStringField(TEXT("name"), Name);
	Block->SetField(TEXT("input"), MakeShared<OpenAIResponsesSSE::FArgumentsJsonValue>(Arguments));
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
