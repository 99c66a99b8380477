#include "OrlixAIAnthropicProvider.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OrlixAIAgent.h"
#include "OrlixAILog.h"
#include "Providers/OrlixAIKeptText.h"
#include "Providers/OrlixAIStreamEventText.h"
#include "Providers/OrlixAIToolInputJsonValue.h"
#include "Serialization/JsonReader.h"

using OrlixAIStreamEventText::IsNamed;
using OrlixAIStreamEventText::IsOneObject;
using OrlixAIStreamEventText::SkipValue;

namespace
{
	constexpr int32 AnthropicCacheTtlSeconds = 300;

	/**
	 * Whether Name is Expected, letters compared without regard to case as FString's == and a JSON object's member
	 * lookup do. The spelling the services send matches byte for byte, which is checked first, without folding each
	 * character.
	 */
	FORCEINLINE bool IsSameName(FStringView Name, FStringView Expected)
	{
		return Name.Len() == Expected.Len()
			&& (FMemory::Memcmp(Name.GetData(), Expected.GetData(), Expected.Len() * sizeof(TCHAR)) == 0
				|| Name.Equals(Expected, ESearchCase::IgnoreCase));
	}

	/** The kinds of event the state reads, in the order of ReadEventTypes; the delta, most of a stream, first. */
	enum class EReadEvent : int32
	{
		ContentBlockDelta,
		ContentBlockStart,
		ContentBlockStop,
		MessageStart,
		MessageDelta,
		MessageStop,
		Error,
		None
	};

	const FStringView ReadEventTypes[] = {TEXT("content_block_delta"), TEXT("content_block_start"), TEXT("content_block_stop"),
		TEXT("message_start"), TEXT("message_delta"), TEXT("message_stop"), TEXT("error")};
	static_assert(UE_ARRAY_COUNT(ReadEventTypes) == static_cast<int32>(EReadEvent::None), "one type per kind of event read");

	/**
	 * The kind of event of type Type in ReadEventTypes, or None. Every type is compared byte for byte before any is
	 * compared folded for case: types of one length, such as a block's start and its deltas, then differ at once
	 * instead of after a fold of their common beginning.
	 */
	EReadEvent FindReadEventType(FStringView Type)
	{
		for (int32 Kind = 0; Kind < static_cast<int32>(EReadEvent::None); ++Kind)
		{
			const FStringView ReadType = ReadEventTypes[Kind];
			if (Type.Len() == ReadType.Len() && FMemory::Memcmp(Type.GetData(), ReadType.GetData(), ReadType.Len() * sizeof(TCHAR)) == 0)
			{
				return static_cast<EReadEvent>(Kind);
			}
		}
		for (int32 Kind = 0; Kind < static_cast<int32>(EReadEvent::None); ++Kind)
		{
			if (Type.Equals(ReadEventTypes[Kind], ESearchCase::IgnoreCase))
			{
				return static_cast<EReadEvent>(Kind);
			}
		}
		return EReadEvent::None;
	}

	/** The kind of event of type Type, or None for a type the state does not read. */
	FORCEINLINE EReadEvent FindReadEvent(FStringView Type)
	{
		// The delta's usual spelling is compared at its constant length, inline, before the table is searched.
		constexpr TCHAR DeltaType[] = TEXT("content_block_delta");
		if (Type.Len() == UE_ARRAY_COUNT(DeltaType) - 1 && FMemory::Memcmp(Type.GetData(), DeltaType, sizeof(DeltaType) - sizeof(TCHAR)) == 0)
		{
			return EReadEvent::ContentBlockDelta;
		}
		return FindReadEventType(Type);
	}

	/** A kind of delta: its type and the member that carries its fragment. */
	struct FDeltaKind
	{
		FStringView Type;
		FStringView FragmentMember;
	};

	/** The kinds of delta a block accumulates; the text delta, the only one of reply text, first. */
	const FDeltaKind DeltaKinds[] = {
		{TEXT("text_delta"), TEXT("text")},
		{TEXT("input_json_delta"), TEXT("partial_json")},
		{TEXT("thinking_delta"), TEXT("thinking")},
		{TEXT("signature_delta"), TEXT("signature")},
	};
	constexpr int32 NumDeltaKinds = static_cast<int32>(UE_ARRAY_COUNT(DeltaKinds));
	constexpr int32 TextDeltaKind = 0;
	constexpr int32 InputJsonDeltaKind = 1;
	constexpr int32 ThinkingDeltaKind = 2;
	constexpr int32 SignatureDeltaKind = 3;

	/** The kind of a delta of type Type, or INDEX_NONE. */
	int32 FindDeltaKind(const FString& Type)
	{
		for (int32 Kind = 0; Kind < NumDeltaKinds; ++Kind)
		{
			if (IsSameName(Type, DeltaKinds[Kind].Type))
			{
				return Kind;
			}
		}
		return INDEX_NONE;
	}

	/** The kind whose fragment member is named Name, or INDEX_NONE. */
	int32 FindDeltaFragmentMember(const FString& Name)
	{
		for (int32 Kind = 0; Kind < NumDeltaKinds; ++Kind)
		{
			if (IsSameName(Name, DeltaKinds[Kind].FragmentMember))
			{
				return Kind;
			}
		}
		return INDEX_NONE;
	}

	/** The buffer of a fragment of the kind at Kind (of the fragment kinds): TextFragment for text, else one of Others. */
	FString& GetDeltaFragment(FString (&Others)[NumDeltaKinds - 1], int32 Kind, FString& TextFragment)
	{
		static_assert(TextDeltaKind == 0, "the other kinds follow text");
		return Kind == TextDeltaKind ? TextFragment : Others[Kind - 1];
	}

	/** A block's start as StartBlock reads it from the block's object. */
	struct FBlockStart
	{
		FString Type;
		FString ToolId;
		FString ToolName;
	};

	/**
	 * Reads the members of a block object whose start was just read, as the parsed object's string lookups would:
	 * the last member of each name counts, whatever its letter case. False when one of them is not a string, which
	 * the lookups read in their own ways, or on an error.
	 */
	bool ReadBlockStartMembers(TJsonReader<>& Reader, FBlockStart& OutStart)
	{
		OutStart = FBlockStart();
		EJsonNotation Notation;
		while (Reader.ReadNext(Notation) && Notation != EJsonNotation::ObjectEnd)
		{
			const FString& Name = Reader.GetIdentifier();
			FString* Member = nullptr;
			if (IsNamed(Name, TEXT("type")))
			{
				Member = &OutStart.Type;
			}
			else if (IsNamed(Name, TEXT("id")))
			{
				Member = &OutStart.ToolId;
			}
			else if (IsNamed(Name, TEXT("name")))
			{
				Member = &OutStart.ToolName;
			}
			if (!Member)
			{
				if (!SkipValue(Reader, Notation))
				{
					return false;
				}
				continue;
			}
			if (Notation != EJsonNotation::String)
			{
				return false;
			}
			*Member = Reader.GetValueAsString();
		}
		return Notation == EJsonNotation::ObjectEnd;
	}

	TSharedPtr<FJsonObject> MakeCacheMarker()
	{
		TSharedPtr<FJsonObject> Marker = MakeShared<FJsonObject>();
		Marker->SetStringField(TEXT("type"), TEXT("ephemeral"));
		return Marker;
	}

	/** Drops the cache markers of earlier builds from every block, then marks the newest block of the conversation. */
	void MoveCacheMarkerToNewestBlock(const TArray<TSharedPtr<FJsonValue>>& Messages)
	{
		for (const TSharedPtr<FJsonValue>& Message : Messages)
		{
			const TSharedPtr<FJsonObject>* MessageObject = nullptr;
			const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
			if (!Message.IsValid() || !Message->TryGetObject(MessageObject) || !(*MessageObject)->TryGetArrayField(TEXT("content"), Content))
			{
				continue;
			}
			for (const TSharedPtr<FJsonValue>& Block : *Content)
			{
				const TSharedPtr<FJsonObject>* BlockObject = nullptr;
				if (Block.IsValid() && Block->TryGetObject(BlockObject))
				{
					(*BlockObject)->RemoveField(TEXT("cache_control"));
				}
			}
		}

		const TSharedPtr<FJsonObject>* LastMessage = nullptr;
		if (Messages.IsEmpty() || !Messages.Last().IsValid() || !Messages.Last()->TryGetObject(LastMessage))
		{
			return;
		}
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		FString TextContent;
		if ((*LastMessage)->TryGetArrayField(TEXT("content"), Content))
		{
			const TSharedPtr<FJsonObject>* LastBlock = nullptr;
			if (!Content->IsEmpty() && Content->Last().IsValid() && Content->Last()->TryGetObject(LastBlock))
			{
				(*LastBlock)->SetObjectField(TEXT("cache_control"), MakeCacheMarker());
			}
		}
		else if ((*LastMessage)->TryGetStringField(TEXT("content"), TextContent))
		{
			TSharedPtr<FJsonObject> TextBlock = MakeShared<FJsonObject>();
			TextBlock->SetStringField(TEXT("type"), TEXT("text"));
			TextBlock->SetStringField(TEXT("text"), TextContent);
			TextBlock->SetObjectField(TEXT("cache_control"), MakeCacheMarker());
			(*LastMessage)->SetArrayField(TEXT("content"), {MakeShared<FJsonValueObject>(TextBlock)});
		}
	}
}

bool FAnthropicStreamState::ProcessEvent(const FAnthropicSSEEvent& Event, FString& OutTextDelta)
{
	OutTextDelta.Reset();
	if (!Event.Data.IsValid())
	{
		return false;
	}
	const FJsonObject& Data = *Event.Data;
	switch (FindReadEvent(Event.EventType))
	{
	case EReadEvent::ContentBlockDelta:
		return ApplyDelta(Data, OutTextDelta);
	case EReadEvent::ContentBlockStart:
		StartBlock(Data);
		break;
	case EReadEvent::ContentBlockStop:
		FinalizeCurrentBlock();
		break;
	case EReadEvent::MessageStart:
		ReadMessageStart(Data);
		break;
	case EReadEvent::MessageDelta:
		ReadMessageDelta(Data);
		break;
	case EReadEvent::MessageStop:
		bStreamComplete = true;
		break;
	case EReadEvent::Error:
		RecordStreamError(Data);
		break;
	case EReadEvent::None:
		break;
	}
	return false;
}

void FAnthropicStreamState::ReadMessageStart(const FJsonObject& Data)
{
	const TSharedPtr<FJsonObject>* Message = nullptr;
	const TSharedPtr<FJsonObject>* Usage = nullptr;
	if (Data.TryGetObjectField(TEXT("message"), Message) && (*Message)->TryGetObjectField(TEXT("usage"), Usage))
	{
		(*Usage)->TryGetNumberField(TEXT("input_tokens"), InputTokens);
		(*Usage)->TryGetNumberField(TEXT("cache_read_input_tokens"), CacheReadInputTokens);
		(*Usage)->TryGetNumberField(TEXT("cache_creation_input_tokens"), CacheCreationInputTokens);
	}
}

void FAnthropicStreamState::StartBlock(const FJsonObject& Data)
{
	const TSharedPtr<FJsonObject>* Block = nullptr;
	if (Data.TryGetObjectField(TEXT("content_block"), Block))
	{
		CurrentBlockType.Reset();
		(*Block)->TryGetStringField(TEXT("type"), CurrentBlockType);
		if (IsNamed(CurrentBlockType, TEXT("tool_use")))
		{
			CurrentToolId.Reset();
			CurrentToolName.Reset();
			(*Block)->TryGetStringField(TEXT("id"), CurrentToolId);
			(*Block)->TryGetStringField(TEXT("name"), CurrentToolName);
		}
		CurrentRedactedBlock = IsNamed(CurrentBlockType, TEXT("redacted_thinking")) ? *Block : nullptr;
	}
	ResetBlockContent();
}

void FAnthropicStreamState::ResetBlockContent()
{
	CurrentText.Reset();
	CurrentToolInputJson.Reset();
	CurrentThinking.Reset();
	CurrentSignature.Reset();
}

bool FAnthropicStreamState::TryStartBlockText(FStringView DataText)
{
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::CreateFromView(DataText);
	EJsonNotation Notation;
	if (!Reader->ReadNext(Notation) || Notation != EJsonNotation::ObjectStart)
	{
		return false;
	}
	// As in the parsed object, the last "content_block" member counts, whole, whatever the letter case of its name.
	bool bHasBlock = false;
	FBlockStart Start;
	while (Reader->ReadNext(Notation) && Notation != EJsonNotation::ObjectEnd)
	{
		if (!IsNamed(Reader->GetIdentifier(), TEXT("content_block")))
		{
			if (!SkipValue(*Reader, Notation))
			{
				return false;
			}
			continue;
		}
		if (Notation != EJsonNotation::ObjectStart || !ReadBlockStartMembers(*Reader, Start))
		{
			return false;
		}
		bHasBlock = true;
	}
	// The object must have ended, with nothing but white space after it.
	if (Notation != EJsonNotation::ObjectEnd || Reader->ReadNext(Notation) || !Reader->GetErrorMessage().IsEmpty()
		|| (bHasBlock && IsNamed(Start.Type, TEXT("redacted_thinking"))))
	{
		return false;
	}
	if (bHasBlock)
	{
		CurrentBlockType = MoveTemp(Start.Type);
		if (IsNamed(CurrentBlockType, TEXT("tool_use")))
		{
			CurrentToolId = MoveTemp(Start.ToolId);
			CurrentToolName = MoveTemp(Start.ToolName);
		}
		CurrentRedactedBlock.Reset();
	}
	ResetBlockContent();
	return true;
}

bool FAnthropicStreamState::ApplyDelta(const FJsonObject& Data, FString& OutTextDelta)
{
	const TSharedPtr<FJsonObject>* DeltaObject = nullptr;
	if (!Data.TryGetObjectField(TEXT("delta"), DeltaObject))
	{
		return false;
	}
	const FJsonObject& Delta = **DeltaObject;
	DeltaType.Reset();
	Delta.TryGetStringField(TEXT("type"), DeltaType);
	const int32 Kind = FindDeltaKind(DeltaType);
	// A text delta's fragment is the reply text handed out.
	FString& Fragment = Kind == TextDeltaKind ? OutTextDelta : DeltaFragment;
	Fragment.Reset();
	if (Kind != INDEX_NONE)
	{
		Delta.TryGetStringField(DeltaKinds[Kind].FragmentMember, Fragment);
	}
	return FoldDelta(Kind, Fragment);
}

bool FAnthropicStreamState::TryApplyDeltaText(FStringView DataText, FString& OutTextDelta, bool& bOutTextDelta)
{
	OutTextDelta.Reset();
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::CreateFromView(DataText);
	EJsonNotation Notation;
	if (!Reader->ReadNext(Notation) || Notation != EJsonNotation::ObjectStart)
	{
		return false;
	}
	// As in the parsed object, the last "delta" member counts, whatever the letter case of its name.
	bool bHasDelta = false;
	int32 Kind = INDEX_NONE;
	while (Reader->ReadNext(Notation) && Notation != EJsonNotation::ObjectEnd)
	{
		if (!IsNamed(Reader->GetIdentifier(), TEXT("delta")))
		{
			if (!SkipValue(*Reader, Notation))
			{
				return false;
			}
			continue;
		}
		if (Notation != EJsonNotation::ObjectStart || !ReadDeltaMembers(*Reader, OutTextDelta, Kind))
		{
			return false;
		}
		bHasDelta = true;
	}
	// The object must have ended, with nothing but white space after it.
	if (Notation != EJsonNotation::ObjectEnd || Reader->ReadNext(Notation) || !Reader->GetErrorMessage().IsEmpty())
	{
		return false;
	}
	bOutTextDelta = false;
	if (bHasDelta)
	{
		// Only a text delta hands out text: a "text" member of a delta of another kind is dropped, as when parsed.
		if (Kind != TextDeltaKind)
		{
			OutTextDelta.Reset();
		}
		bOutTextDelta = FoldDelta(Kind, Kind != INDEX_NONE ? GetDeltaFragment(DeltaFragments, Kind, OutTextDelta) : DeltaFragment);
	}
	return true;
}

bool FAnthropicStreamState::ReadDeltaMembers(TJsonReader<TCHAR>& Reader, FString& TextFragment, int32& OutKind)
{
	OutKind = INDEX_NONE;
	TextFragment.Reset();
	for (FString& Fragment : DeltaFragments)
	{
		Fragment.Reset();
	}
	EJsonNotation Notation;
	while (Reader.ReadNext(Notation) && Notation != EJsonNotation::ObjectEnd)
	{
		const FString& Name = Reader.GetIdentifier();
		// "type" is told first: it is as long as "text", which would otherwise be compared with it letter by letter.
		const bool bType = IsNamed(Name, TEXT("type"));
		const int32 FragmentKind = bType ? INDEX_NONE : FindDeltaFragmentMember(Name);
		if (!bType && FragmentKind == INDEX_NONE)
		{
			if (!SkipValue(Reader, Notation))
			{
				return false;
			}
			continue;
		}
		// Other kinds of value read as strings in their own ways; those deltas are left to the parsed path.
		if (Notation != EJsonNotation::String)
		{
			return false;
		}
		if (bType)
		{
			// The kind is told from the type as it is read, so the type itself is not copied.
			OutKind = FindDeltaKind(Reader.GetValueAsString());
		}
		else
		{
			GetDeltaFragment(DeltaFragments, FragmentKind, TextFragment) = Reader.GetValueAsString();
		}
	}
	return Notation == EJsonNotation::ObjectEnd;
}

bool FAnthropicStreamState::FoldDelta(int32 Kind, const FString& Fragment)
{
	switch (Kind)
	{
	case TextDeltaKind:
		CurrentText += Fragment;
		return true;
	case InputJsonDeltaKind:
		CurrentToolInputJson += Fragment;
		break;
	case ThinkingDeltaKind:
		CurrentThinking += Fragment;
		if (OnThinkingDelta)
		{
			OnThinkingDelta(Fragment);
		}
		break;
	case SignatureDeltaKind:
		CurrentSignature = Fragment;
		break;
	default:
		break;
	}
	return false;
}

void FAnthropicStreamState::ReadMessageDelta(const FJsonObject& Data)
{
	const TSharedPtr<FJsonObject>* Delta = nullptr;
	if (Data.TryGetObjectField(TEXT("delta"), Delta))
	{
		(*Delta)->TryGetStringField(TEXT("stop_reason"), StopReason);
	}
	const TSharedPtr<FJsonObject>* Usage = nullptr;
	if (Data.TryGetObjectField(TEXT("usage"), Usage))
	{
		(*Usage)->TryGetNumberField(TEXT("output_tokens"), OutputTokens);
	}
}

void FAnthropicStreamState::RecordStreamError(const FJsonObject& Data)
{
	bHasStreamError = true;
	const TSharedPtr<FJsonObject>* Error = nullptr;
	if (Data.TryGetObjectField(TEXT("error"), Error))
	{
		(*Error)->TryGetStringField(TEXT("type"), StreamErrorType);
		(*Error)->TryGetStringField(TEXT("message"), StreamErrorMessage);
	}
	UE_LOG(LogOrlixAIAgent, Warning, TEXT("Model stream reported an error (type='%s'): %s"), *StreamErrorType,
		StreamErrorMessage.IsEmpty() ? TEXT("<no message>") : *StreamErrorMessage);
}

void FAnthropicStreamState::FinalizeCurrentBlock()
{
	// Before the block takes the thinking text over.
	if (IsNamed(CurrentBlockType, TEXT("thinking")) && OnThinkingComplete)
	{
		OnThinkingComplete(CurrentThinking);
	}
	if (TSharedPtr<FJsonObject> Block = MakeFinishedBlock())
	{
		ContentBlocks.Add(MakeShared<FJsonValueObject>(Block));
	}
	CurrentBlockType.Reset();
	CurrentText.Reset();
	CurrentToolInputJson.Reset();
	CurrentToolId.Reset();
	CurrentToolName.Reset();
	CurrentThinking.Reset();
	CurrentSignature.Reset();
	CurrentRedactedBlock.Reset();
}

TSharedPtr<FJsonObject> FAnthropicStreamState::MakeFinishedBlock()
{
	// A block's text is most of what a reply keeps: the block keeps a copy made at the text's length (in UTF-8 where
	// that is smaller, OrlixAIKeptText), and the buffer the text was gathered in goes on to the next block. A block
	// that took the buffer over would keep its spare room (up to as much again as its text), and the next block's
	// buffer would grow again from nothing, each step in memory the process may meet for the first time.
	// Each block's members are reserved at their count, so its map is made once at its size; its type is the value
	// that blocks of that type share.
	// A block of an empty or unknown type would enter the history as a block the service rejects.
	if (IsNamed(CurrentBlockType, TEXT("redacted_thinking")))
	{
		return CurrentRedactedBlock;
	}
	TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
	if (IsNamed(CurrentBlockType, TEXT("text")))
	{
		Block->Values.Reserve(2);
		Block->SetField(TEXT("type"), OrlixAIKeptText::BlockTypeValue(OrlixAIKeptText::EBlockType::Text));
		Block->SetField(TEXT("text"), OrlixAIKeptText::MakeStringValue(CurrentText));
	}
	else if (IsNamed(CurrentBlockType, TEXT("tool_use")))
	{
		Block->Values.Reserve(4);
		Block->SetField(TEXT("type"), OrlixAIKeptText::BlockTypeValue(OrlixAIKeptText::EBlockType::ToolUse));
		Block->SetStringField(TEXT("id"), CurrentToolId);
		Block->SetStringField(TEXT("name"), CurrentToolName);
		Block->SetField(TEXT("input"), MakeShared<FToolInputJsonValue>(CurrentToolInputJson));
	}
	else if (IsNamed(CurrentBlockType, TEXT("thinking")))
	{
		Block->Values.Reserve(CurrentSignature.IsEmpty() ? 2 : 3);
		Block->SetField(TEXT("type"), OrlixAIKeptText::BlockTypeValue(OrlixAIKeptText::EBlockType::Thinking));
		Block->SetField(TEXT("thinking"), OrlixAIKeptText::MakeStringValue(CurrentThinking));
		if (!CurrentSignature.IsEmpty())
		{
			Block->SetField(TEXT("signature"), OrlixAIKeptText::MakeStringValue(CurrentSignature));
		}
	}
	else
	{
		return nullptr;
	}
	return Block;
}

TSharedPtr<FJsonObject> FAnthropicStreamState::BuildResponseJson() const
{
	TSharedPtr<FJsonObject> Usage = MakeShared<FJsonObject>();
	Usage->SetNumberField(TEXT("input_tokens"), InputTokens);
	Usage->SetNumberField(TEXT("output_tokens"), OutputTokens);
	Usage->SetNumberField(TEXT("cache_read_input_tokens"), CacheReadInputTokens);
	Usage->SetNumberField(TEXT("cache_creation_input_tokens"), CacheCreationInputTokens);

	TSharedPtr<FJsonObject> Response = MakeShared<FJsonObject>();
	Response->SetArrayField(TEXT("content"), ContentBlocks);
	Response->SetStringField(TEXT("stop_reason"), StopReason);
	Response->SetObjectField(TEXT("usage"), Usage);
	return Response;
}

FAnthropicStreamStateAdapter::FAnthropicStreamStateAdapter()
{
	State.OnThinkingComplete = [this](const FString& Thinking)
	{
		if (OnThinkingComplete)
		{
			OnThinkingComplete(Thinking);
		}
	};
	State.OnThinkingDelta = [this](const FString& Fragment)
	{
		if (OnThinkingDelta)
		{
			OnThinkingDelta(Fragment);
		}
	};
}

bool FAnthropicStreamStateAdapter::ProcessEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Data, FString& OutTextDelta)
{
	Event.EventType = EventType;
	Event.Data = Data;
	const bool bTextDelta = State.ProcessEvent(Event, OutTextDelta);
	// The state keeps what it needs of the event; the data is not held past the call.
	Event.Data.Reset();
	return bTextDelta;
}

bool FAnthropicStreamStateAdapter::TryProcessEventText(const FString& EventType, FStringView DataText, FString& OutTextDelta, bool& bOutTextDelta)
{
	const EReadEvent Kind = FindReadEvent(EventType);
	if (Kind == EReadEvent::ContentBlockDelta)
	{
		return State.TryApplyDeltaText(DataText, OutTextDelta, bOutTextDelta);
	}
	if (Kind == EReadEvent::ContentBlockStart)
	{
		OutTextDelta.Reset();
		bOutTextDelta = false;
		return State.TryStartBlockText(DataText);
	}
	if (Kind == EReadEvent::ContentBlockStop || Kind == EReadEvent::MessageStop)
	{
		// Their data only has to be an object; any other text is left to be parsed, which may still find one at its start.
		if (!IsOneObject(DataText))
		{
			return false;
		}
		OutTextDelta.Reset();
		bOutTextDelta = false;
		if (Kind == EReadEvent::ContentBlockStop)
		{
			State.FinalizeCurrentBlock();
		}
		else
		{
			State.bStreamComplete = true;
		}
		return true;
	}
	if (Kind != EReadEvent::None)
	{
		return false;
	}
	// An event the state does not read (a keep-alive ping, a kind added to the service later) changes nothing, so its
	// data is not parsed.
	OutTextDelta.Reset();
	bOutTextDelta = false;
	return true;
}

TSharedPtr<FJsonObject> FAnthropicStreamStateAdapter::BuildResponseJson() const
{
	return State.BuildResponseJson();
}

bool FAnthropicStreamStateAdapter::HasStreamError(FString& OutMessage, FString& OutCode) const
{
	if (!State.bHasStreamError)
	{
		// A stream that ended without a stop reason never finished: a failure with no message or code of its own.
		if (State.StopReason.IsEmpty() && !State.bStreamComplete)
		{
			OutMessage.Empty();
			OutCode.Empty();
			return true;
		}
		return false;
	}
	OutMessage = State.StreamErrorMessage;
	OutCode = State.StreamErrorType;
	return true;
}

FString FAnthropicProvider::GetName() const
{
	return TEXT("anthropic");
}

int32 FAnthropicProvider::CacheTtlSeconds() const
{
	return AnthropicCacheTtlSeconds;
}

TSharedPtr<FJsonObject> FAnthropicProvider::BuildRequestBody(const FOrlixAIAgentConfig& Config, const TArray<TSharedPtr<FJsonValue>>& Messages,
	const TArray<TSharedPtr<FJsonValue>>& Tools, const FString& SystemPrompt, FLLMRequestShape& OutShape) const
{
	TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("model"), Config.Model);
	Body->SetNumberField(TEXT("max_tokens"), Config.MaxTokens);
	Body->SetBoolField(TEXT("stream"), true);
	FOrlixAIAgent::ApplyModelRequestShape(Body, Config, OutShape.bThinkingEnabled, OutShape.bEffortEnabled);

	TSharedPtr<FJsonObject> SystemBlock = MakeShared<FJsonObject>();
	SystemBlock->SetStringField(TEXT("type"), TEXT("text"));
	SystemBlock->SetStringField(TEXT("text"), SystemPrompt);
	SystemBlock->SetObjectField(TEXT("cache_control"), MakeCacheMarker());
	Body->SetArrayField(TEXT("system"), {MakeShared<FJsonValueObject>(SystemBlock)});
	Body->SetArrayField(TEXT("tools"), Tools);

	MoveCacheMarkerToNewestBlock(Messages);
	Body->SetArrayField(TEXT("messages"), Messages);
	return Body;
}

FString FAnthropicProvider::GetEndpointUrl(const FOrlixAIAgentConfig& Config) const
{
	return FString::Printf(TEXT("%s/v1/messages"), *Config.AnthropicBaseUrl);
}

TArray<FString> FAnthropicProvider::GetExtraCurlHeaders(const FOrlixAIAgentConfig& Config, const FLLMRequestShape& Shape) const
{
	TArray<FString> Headers;
	Headers.Add(FString::Printf(TEXT("x-api-key: %s"), *Config.AnthropicApiKey));
	Headers.Add(TEXT("anthropic-version: 2023-06-01"));
	const FString Betas = FOrlixAIAgent::BuildAnthropicBetaHeader(Config, Shape.bThinkingEnabled, Shape.bEffortEnabled);
	if (!Betas.IsEmpty())
	{
		Headers.Add(FString::Printf(TEXT("anthropic-beta: %s"), *Betas));
	}
	return Headers;
}

TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> FAnthropicProvider::CreateStreamState() const
{
	return MakeShared<FAnthropicStreamStateAdapter, ESPMode::ThreadSafe>();
}

void FAnthropicProvider::ParseErrorBody(const TSharedPtr<FJsonObject>& Body, FAnthropicCallOutcome& Outcome) const
{
	if (!Body.IsValid())
	{
		return;
	}
	Outcome.Response = Body;
	const TSharedPtr<FJsonObject>* Error = nullptr;
	if (Body->TryGetObjectField(TEXT("error"), Error))
	{
		(*Error)->TryGetStringField(TEXT("type"), Outcome.ErrorType);
		(*Error)->TryGetStringField(TEXT("message"), Outcome.ErrorMessage);
	}
}
