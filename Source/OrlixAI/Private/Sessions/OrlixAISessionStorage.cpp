#include "OrlixAISessionStorage.h"

#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{
	constexpr int32 ListReadLimit = 65536;
	// The listing reads a file's head in steps of ListHeadStep until its first user message is whole,
	// and the last ListTailStep bytes before the whole tail: a typical session file costs two small
	// reads instead of two full 64 KiB ones.
	constexpr int32 ListHeadStep = 16384;
	constexpr int32 ListTailStep = 8192;
	constexpr int32 MaxTitleLength = 200;
	constexpr mode_t SessionFileMode = 0600;
	const TCHAR* const SessionFileExtension = TEXT(".jsonl");
	const TCHAR* const ReferencesOpenTag = TEXT("<references>");
	const TCHAR* const ReferencesCloseTag = TEXT("</references>");

	// A listed file: what the list is sorted by before any file is opened.
	struct FSessionFile
	{
		FString Name;
		FFileStatData Status;
	};

	bool IsLineBreak(uint8 Byte)
	{
		return Byte == '\n' || Byte == '\r';
	}

	// Where the line starting at Start ends: at its first line feed or carriage return, else at End.
	const uint8* FindSessionLineEnd(const uint8* Start, const uint8* End)
	{
		const uint8* LineFeed = static_cast<const uint8*>(std::memchr(Start, '\n', End - Start));
		const uint8* Limit = LineFeed ? LineFeed : End;
		const uint8* CarriageReturn = static_cast<const uint8*>(std::memchr(Start, '\r', Limit - Start));
		return CarriageReturn ? CarriageReturn : Limit;
	}

	// Calls Visit(Line, Length) for each non-empty line of the bytes, first to last, until it returns
	// false. A line feed, a carriage return or both end a line.
	template <typename VisitorType>
	void ForEachLine(const uint8* Data, int32 NumBytes, VisitorType&& Visit)
	{
		const uint8* End = Data + NumBytes;
		for (const uint8* Start = Data; Start < End;)
		{
			const uint8* LineEnd = FindSessionLineEnd(Start, End);
			if (LineEnd > Start && !Visit(Start, static_cast<int32>(LineEnd - Start)))
			{
				return;
			}
			Start = LineEnd + 1;
		}
	}

	// As ForEachLine, last line first.
	template <typename VisitorType>
	void ForEachLineBackward(const uint8* Data, int32 NumBytes, VisitorType&& Visit)
	{
		int32 End = NumBytes;
		while (End > 0)
		{
			int32 Start = End;
			while (Start > 0 && !IsLineBreak(Data[Start - 1]))
			{
				--Start;
			}
			if (Start < End && !Visit(Data + Start, End - Start))
			{
				return;
			}
			End = Start - 1;
		}
	}

	// Turns the UTF-8 bytes of session lines into the text the JSON reader takes, reusing one buffer
	// for every line. Lines of ASCII bytes, nearly all of them, are widened byte by byte; any other
	// line goes through the engine's UTF-8 conversion.
	class FSessionLineText
	{
	public:
		// The text of the line, valid until the next call.
		FStringView Convert(const uint8* Line, int32 Length)
		{
			if (Buffer.Num() < Length)
			{
				Buffer.SetNumUninitialized(Length);
			}
			TCHAR* Text = Buffer.GetData();
			uint8 AllBits = 0;
			for (int32 Index = 0; Index < Length; ++Index)
			{
				AllBits |= Line[Index];
				Text[Index] = static_cast<TCHAR>(Line[Index]);
			}
			if ((AllBits & 0x80) == 0)
			{
				return FStringView(Text, Length);
			}
			const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Line), Length);
			if (Buffer.Num() < Converted.Length())
			{
				Buffer.SetNumUninitialized(Converted.Length());
			}
			FMemory::Memcpy(Buffer.GetData(), Converted.Get(), Converted.Length() * sizeof(TCHAR));
			return FStringView(Buffer.GetData(), Converted.Length());
		}

	private:
		TArray<TCHAR> Buffer;
	};

	TSharedPtr<FJsonObject> ParseObjectLine(const uint8* Line, int32 Length, FSessionLineText& LineText)
	{
		TSharedPtr<FJsonObject> Object;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(LineText.Convert(Line, Length)), Object))
		{
			return nullptr;
		}
		return Object;
	}

	/**
	 * The line read as UTF-8 where it stands, for what a resumed session keeps: its strings stay UTF-8, half the
	 * memory of TCHARs for the long tool outputs, and no widened copy of the line is made.
	 */
	TSharedPtr<FJsonObject> ParseUtf8ObjectLine(const uint8* Line, int32 Length)
	{
		TSharedPtr<FJsonObject> Object;
		const TStringView<UTF8CHAR> Text(reinterpret_cast<const UTF8CHAR*>(Line), Length);
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Text), Object))
		{
			return nullptr;
		}
		return Object;
	}

	bool IsOfType(const FJsonObject& Object, const TCHAR* Type)
	{
		FString Value;
		return Object.TryGetStringField(TEXT("type"), Value) && Value == Type;
	}

	FJsonObject* SessionBlockAsObject(const TSharedPtr<FJsonValue>& Value)
	{
		return Value.IsValid() && Value->Type == EJson::Object ? Value->AsObject().Get() : nullptr;
	}

	uint8 ToLowerAscii(uint8 Byte)
	{
		return Byte >= 'A' && Byte <= 'Z' ? static_cast<uint8>(Byte - 'A' + 'a') : Byte;
	}

	bool HoldsUnicodeEscape(const uint8* Line, int32 Length)
	{
		const uint8* End = Line + Length;
		for (const uint8* Slash = Line; (Slash = static_cast<const uint8*>(std::memchr(Slash, '\\', End - Slash))) != nullptr; ++Slash)
		{
			if (Slash + 1 < End && Slash[1] == 'u')
			{
				return true;
			}
		}
		return false;
	}

	// Whether Kind (lower case, with an underscore as every entry kind has) occurs in the line without
	// regard to case. The underscore, which case leaves alone, is searched for first.
	bool HoldsKindIgnoringCase(const uint8* Line, int32 Length, const ANSICHAR* Kind)
	{
		const int32 KindLength = FCStringAnsi::Strlen(Kind);
		const ANSICHAR* Underscore = FCStringAnsi::Strchr(Kind, '_');
		check(Underscore != nullptr);
		const int32 Anchor = static_cast<int32>(Underscore - Kind);
		// The underscore of a match lies in [Anchor, LastAnchor].
		const int32 LastAnchor = Length - KindLength + Anchor;
		for (int32 From = Anchor; From <= LastAnchor;)
		{
			const uint8* Found = static_cast<const uint8*>(std::memchr(Line + From, '_', LastAnchor - From + 1));
			if (!Found)
			{
				return false;
			}
			const int32 Start = static_cast<int32>(Found - Line) - Anchor;
			int32 Matched = 0;
			while (Matched < KindLength && ToLowerAscii(Line[Start + Matched]) == static_cast<uint8>(Kind[Matched]))
			{
				++Matched;
			}
			if (Matched == KindLength)
			{
				return true;
			}
			From = Start + Anchor + 1;
		}
		return false;
	}

	// Readers parse only the lines that can hold an entry of the kinds they look for: the kind's name,
	// or the part all their names share (given in lower case), occurs in the line without regard to
	// case, or the line holds a \u escape that could spell it.
	bool MayHoldEntryOf(const uint8* Line, int32 Length, const ANSICHAR* Kind)
	{
		return HoldsKindIgnoringCase(Line, Length, Kind) || HoldsUnicodeEscape(Line, Length);
	}

	int32 TruncateToInt32(double Value)
	{
		if (!(Value == Value))
		{
			return 0;
		}
		return static_cast<int32>(FMath::Clamp(Value, static_cast<double>(MIN_int32), static_cast<double>(MAX_int32)));
	}

	// Takes the field's text unless a later summary already gave it.
	void TakeStringOnce(const FJsonObject& Entry, const TCHAR* Field, FString& OutValue, bool& bTaken)
	{
		FString Value;
		if (!bTaken && Entry.TryGetStringField(Field, Value))
		{
			OutValue = MoveTemp(Value);
			bTaken = true;
		}
	}

	// Reads NumBytes from the reader's position; empty when the read fails.
	TArray<uint8> ReadBytes(FArchive& Reader, int64 NumBytes)
	{
		TArray<uint8> Bytes;
		Bytes.SetNumUninitialized(static_cast<int32>(NumBytes));
		Reader.Serialize(Bytes.GetData(), NumBytes);
		if (Reader.IsError())
		{
			Bytes.Reset();
		}
		return Bytes;
	}

	// Where the first line that starts inside bytes read from the middle of a file begins: after the
	// first line feed, or at 0 when there is none.
	int32 FirstWholeLineOffset(const TArray<uint8>& Bytes)
	{
		const int32 FirstLineEnd = Bytes.Find(static_cast<uint8>('\n'));
		return FirstLineEnd != INDEX_NONE ? FirstLineEnd + 1 : 0;
	}

	// The title from the first user message among the lines of the bytes; false when there is none.
	bool FindFirstPrompt(const uint8* Data, int32 NumBytes, FSessionLineText& LineText, FString& OutTitle)
	{
		bool bFound = false;
		ForEachLine(Data, NumBytes, [&](const uint8* Line, int32 Length)
		{
			if (!MayHoldEntryOf(Line, Length, "user_message"))
			{
				return true;
			}
			const TSharedPtr<FJsonObject> Entry = ParseObjectLine(Line, Length, LineText);
			FString Content;
			if (!Entry || !IsOfType(*Entry, TEXT("user_message")) || !Entry->TryGetStringField(TEXT("content"), Content))
			{
				return true;
			}
			FOrlixAISessionStorage::StripLeadingReferencesBlock(Content);
			OutTitle = Content.Len() > MaxTitleLength ? Content.Left(MaxTitleLength) + TEXT("...") : MoveTemp(Content);
			bFound = true;
			return false;
		});
		return bFound;
	}

	// What a walk over the summary lines, from the last one, has taken so far.
	struct FTailMetadataWalk
	{
		bool bFound = false;
		bool bModel = false;
		bool bBlueprint = false;
		bool bStatus = false;
		bool bStopReason = false;
		bool bCost = false;

		// Lines before the ones walked can no longer change the summary.
		bool IsComplete() const { return bModel && bBlueprint && bStatus && bStopReason && bCost; }
	};

	// Walked from the last line: the last summary decides the counts, and each text and the cost come
	// from the last summary that has them, as applying every summary in file order would give. The
	// walk ends once all are known, which for a summary written by a run is at the last line.
	FTailMetadataWalk WalkTailMetadata(const uint8* Data, int32 NumBytes, FSessionLineText& LineText, FOrlixAISessionInfo& OutInfo)
	{
		FTailMetadataWalk Walk;
		ForEachLineBackward(Data, NumBytes, [&](const uint8* Line, int32 Length)
		{
			if (!MayHoldEntryOf(Line, Length, "session_meta"))
			{
				return true;
			}
			const TSharedPtr<FJsonObject> Entry = ParseObjectLine(Line, Length, LineText);
			if (!Entry || !IsOfType(*Entry, TEXT("session_meta")))
			{
				return true;
			}
			if (!Walk.bFound)
			{
				Walk.bFound = true;
				double TurnCount = 0.0;
				double InputTokens = 0.0;
				double OutputTokens = 0.0;
				Entry->TryGetNumberField(TEXT("turn_count"), TurnCount);
				Entry->TryGetNumberField(TEXT("total_input_tokens"), InputTokens);
				Entry->TryGetNumberField(TEXT("total_output_tokens"), OutputTokens);
				OutInfo.TurnCount = TruncateToInt32(TurnCount);
				OutInfo.TotalInputTokens = TruncateToInt32(InputTokens);
				OutInfo.TotalOutputTokens = TruncateToInt32(OutputTokens);
			}
			TakeStringOnce(*Entry, TEXT("model"), OutInfo.Model, Walk.bModel);
			TakeStringOnce(*Entry, TEXT("blueprint"), OutInfo.Blueprint, Walk.bBlueprint);
			TakeStringOnce(*Entry, TEXT("status"), OutInfo.Status, Walk.bStatus);
			TakeStringOnce(*Entry, TEXT("stop_reason"), OutInfo.StopReason, Walk.bStopReason);
			double CostUsd = 0.0;
			if (!Walk.bCost && Entry->TryGetNumberField(TEXT("cost_usd"), CostUsd))
			{
				OutInfo.CostUsd = CostUsd;
				Walk.bCost = true;
			}
			return !Walk.IsComplete();
		});
		return Walk;
	}

	// The title of an open session file, as ExtractFirstPrompt gives it for the file's first
	// ListReadLimit bytes. Those are read in steps, and only lines whose end has been read are looked
	// at until all of them are in, so the search ends as soon as the first user message is whole.
	FString ReadListedTitle(FArchive& Reader, int64 FileSize, FSessionLineText& LineText)
	{
		const int32 HeadSize = static_cast<int32>(FMath::Min<int64>(FileSize, ListReadLimit));
		TArray<uint8> Head;
		int32 Scanned = 0;
		FString Title;
		while (Head.Num() < HeadSize)
		{
			const int32 Offset = Head.Num();
			const int32 NumToRead = FMath::Min(ListHeadStep, HeadSize - Offset);
			Head.AddUninitialized(NumToRead);
			Reader.Serialize(Head.GetData() + Offset, NumToRead);
			if (Reader.IsError())
			{
				return FString();
			}
			int32 ScanEnd = Head.Num();
			if (ScanEnd < HeadSize)
			{
				while (ScanEnd > Scanned && !IsLineBreak(Head[ScanEnd - 1]))
				{
					--ScanEnd;
				}
			}
			if (FindFirstPrompt(Head.GetData() + Scanned, ScanEnd - Scanned, LineText, Title))
			{
				return Title;
			}
			Scanned = ScanEnd;
		}
		return Title;
	}

	// The bytes of an open file from Start to FileSize; empty when the seek or the read fails.
	TArray<uint8> ReadBytesFrom(FArchive& Reader, int64 Start, int64 FileSize)
	{
		Reader.Seek(Start);
		return Reader.IsError() ? TArray<uint8>() : ReadBytes(Reader, FileSize - Start);
	}

	// Fills the summary fields of an open session file as ExtractTailMetadata does for its last
	// ListReadLimit bytes (ReadTail). The last ListTailStep bytes come first: when the walk over their
	// whole lines is complete, the lines before cannot change it; otherwise all of the bytes are read.
	void ReadListedSummary(FArchive& Reader, int64 FileSize, FSessionLineText& LineText, FOrlixAISessionInfo& OutInfo)
	{
		const int64 WindowStart = FMath::Max<int64>(FileSize - ListReadLimit, 0);
		const int64 StepStart = FMath::Max<int64>(FileSize - ListTailStep, WindowStart);
		if (StepStart > WindowStart)
		{
			const TArray<uint8> Step = ReadBytesFrom(Reader, StepStart, FileSize);
			const int32 FirstLine = FirstWholeLineOffset(Step);
			if (FirstLine > 0 && WalkTailMetadata(Step.GetData() + FirstLine, Step.Num() - FirstLine, LineText, OutInfo).IsComplete())
			{
				return;
			}
		}
		const TArray<uint8> Tail = ReadBytesFrom(Reader, WindowStart, FileSize);
		const int32 FirstLine = WindowStart > 0 ? FirstWholeLineOffset(Tail) : 0;
		WalkTailMetadata(Tail.GetData() + FirstLine, Tail.Num() - FirstLine, LineText, OutInfo);
	}

	// Why a session file is not loaded whole; empty when it may be.
	FString DescribeSessionFileRefusal(const FString& SessionId, const FString& FilePath)
	{
		const int64 Size = IFileManager::Get().FileSize(*FilePath);
		if (Size <= FOrlixAISessionStorage::MaxLoadableFileBytes)
		{
			return FString();
		}
		return FString::Printf(TEXT("Session %s is not loaded: its file is %lld bytes, more than the %s a session file may hold to be loaded"),
			*SessionId, Size, *OrlixAIFileUtils::DescribeByteCount(FOrlixAISessionStorage::MaxLoadableFileBytes));
	}

	// The whole session file without a byte-order mark another editor may have put in front. A file
	// too large to load is refused unread with a warning, which bOutRefused tells the caller of.
	bool LoadSessionFile(const FString& SessionId, const FString& FilePath, TArray<uint8>& OutBytes, bool& bOutRefused)
	{
		static constexpr uint8 Utf8Bom[] = {0xEF, 0xBB, 0xBF};
		const FString Refusal = DescribeSessionFileRefusal(SessionId, FilePath);
		bOutRefused = !Refusal.IsEmpty();
		if (bOutRefused)
		{
			UE_LOG(LogOrlixAISession, Warning, TEXT("%s"), *Refusal);
			return false;
		}
		if (!FFileHelper::LoadFileToArray(OutBytes, *FilePath))
		{
			return false;
		}
		if (OutBytes.Num() >= 3 && FMemory::Memcmp(OutBytes.GetData(), Utf8Bom, 3) == 0)
		{
			OutBytes.RemoveAt(0, 3);
		}
		return true;
	}

	// Calls Visit(Line, Length) for each non-empty line of the session file, as ForEachLine does for the whole
	// file's bytes (a byte-order mark in front skipped), reading it in steps into one buffer that keeps only the
	// unfinished line from step to step: a long session costs the memory of a step, not of the file. A file too
	// large to load is refused unread with a warning, which bOutRefused tells the caller of.
	template <typename VisitorType>
	bool ForEachSessionFileLine(const FString& SessionId, const FString& FilePath, bool& bOutRefused, VisitorType&& Visit)
	{
		static constexpr uint8 Utf8Bom[] = {0xEF, 0xBB, 0xBF};
		constexpr int64 ReadStep = 65536;
		const FString Refusal = DescribeSessionFileRefusal(SessionId, FilePath);
		bOutRefused = !Refusal.IsEmpty();
		if (bOutRefused)
		{
			UE_LOG(LogOrlixAISession, Warning, TEXT("%s"), *Refusal);
			return false;
		}
		const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*FilePath));
		if (!Reader)
		{
			return false;
		}
		const int64 FileSize = Reader->TotalSize();
		// The buffer keeps its size from step to step and grows only for more than it held: making room for the
		// elements of each step anew filled them, a pass over the whole file.
		TArray<uint8> Buffer;
		int32 Kept = 0;
		for (int64 Offset = 0; Offset < FileSize;)
		{
			const int32 Step = static_cast<int32>(FMath::Min(ReadStep, FileSize - Offset));
			if (Buffer.Num() < Kept + Step)
			{
				Buffer.SetNumUninitialized(Kept + Step);
			}
			uint8* const Data = Buffer.GetData();
			Reader->Serialize(Data + Kept, Step);
			const int32 Start = Offset == 0 && Step >= 3 && FMemory::Memcmp(Data, Utf8Bom, 3) == 0 ? 3 : 0;
			const int32 End = Kept + Step;
			Offset += Step;
			// Lines up to the last line break are whole; the rest waits for the next step, unless the file ends here.
			int32 WholeEnd = End;
			if (Offset < FileSize)
			{
				while (WholeEnd > Start && !IsLineBreak(Data[WholeEnd - 1]))
				{
					--WholeEnd;
				}
			}
			ForEachLine(Data + Start, WholeEnd - Start, Visit);
			Kept = End - WholeEnd;
			FMemory::Memmove(Data, Data + WholeEnd, Kept);
		}
		return Reader->Close();
	}

	TSharedPtr<FJsonValue> MakeTextBlock(const FString& Text)
	{
		const TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
		Block->SetStringField(TEXT("type"), TEXT("text"));
		Block->SetStringField(TEXT("text"), Text);
		return MakeShared<FJsonValueObject>(Block);
	}

	TSharedPtr<FJsonValue> MakeImageBlock(const FJsonObject& Descriptor)
	{
		FString MediaType;
		FString Data;
		Descriptor.TryGetStringField(TEXT("media_type"), MediaType);
		Descriptor.TryGetStringField(TEXT("data"), Data);
		const TSharedPtr<FJsonObject> Source = MakeShared<FJsonObject>();
		Source->SetStringField(TEXT("type"), TEXT("base64"));
		Source->SetStringField(TEXT("media_type"), MediaType);
		Source->SetStringField(TEXT("data"), Data);
		const TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
		Block->SetStringField(TEXT("type"), TEXT("image"));
		Block->SetObjectField(TEXT("source"), Source);
		return MakeShared<FJsonValueObject>(Block);
	}

	// Hashes of tool-use ids, each kept once in a table of open addressing: four bytes a place, one block that doubles
	// when half full. A hash found may be another id's; the caller checks the ids themselves.
	class FToolUseIdHashes
	{
	public:
		bool Contains(uint32 Hash) const
		{
			if (Places.IsEmpty())
			{
				return false;
			}
			const uint32 Key = ToKey(Hash);
			for (uint32 Index = GetHome(Key);; Index = (Index + 1) & GetMask())
			{
				if (Places[Index] == Key)
				{
					return true;
				}
				if (Places[Index] == FreePlace)
				{
					return false;
				}
			}
		}

		void Add(uint32 Hash)
		{
			if (2 * (NumKeys + 1) > Places.Num())
			{
				Grow();
			}
			Insert(ToKey(Hash));
		}

	private:
		static constexpr uint32 FreePlace = 0;
		static constexpr int32 MinPlaces = 64;

		// A hash of FreePlace is kept as 1, one more hash the caller's check tells apart.
		static uint32 ToKey(uint32 Hash) { return Hash != FreePlace ? Hash : 1; }
		uint32 GetMask() const { return static_cast<uint32>(Places.Num() - 1); }
		// Where a key's search starts: from its hash's bits mixed, so that ids alike in their last characters spread.
		uint32 GetHome(uint32 Key) const { return (Key * 0x9E3779B1u) >> (std::countl_zero(static_cast<uint32>(Places.Num())) + 1); }

		void Insert(uint32 Key)
		{
			uint32 Index = GetHome(Key);
			while (Places[Index] != FreePlace && Places[Index] != Key)
			{
				Index = (Index + 1) & GetMask();
			}
			NumKeys += Places[Index] == FreePlace ? 1 : 0;
			Places[Index] = Key;
		}

		void Grow()
		{
			TArray<uint32> Old = MoveTemp(Places);
			Places.SetNumZeroed(FMath::Max(MinPlaces, 2 * Old.Num()));
			NumKeys = 0;
			for (const uint32 Key : Old)
			{
				if (Key != FreePlace)
				{
					Insert(Key);
				}
			}
		}

		TArray<uint32> Places;
		int32 NumKeys = 0;
	};

	// Tool-use ids are compared without regard to case, as the engine's string sets do. The ids of the turns kept so
	// far are known by their hashes (the strings' hash ignores case too), and a hash met again is checked against those
	// turns' ids: a set of every id's string cost a long session more memory than all its tool calls' inputs, and a set
	// of the hashes twice what their table costs. The messages share one value per role: a string value never changes,
	// and a long conversation holds thousands of messages. For the same reason the blocks share the texts that recur
	// from turn to turn (their kinds, the tools' names, the texts of their inputs): each is kept in the first value read
	// with it, compared case-sensitively. Few texts recur so; past MaxRepeatedTexts the others stay as read.
	struct FResumeState
	{
		static constexpr int32 MaxRepeatedTexts = 64;

		FToolUseIdHashes SeenToolUseIdHashes;
		TSet<FString> DroppedToolUseIds;
		const TSharedPtr<FJsonValue> UserRole = MakeShared<FJsonValueString>(TEXT("user"));
		const TSharedPtr<FJsonValue> AssistantRole = MakeShared<FJsonValueString>(TEXT("assistant"));
		TArray<TPair<FString, TSharedPtr<FJsonValue>>> RepeatedTexts;
	};

	// The block's member Name with its value read as text, as TryGetStringField reads it; null when there is none. A
	// block's few members are walked: looking the name up would build a string of it for every block.
	TSharedPtr<FJsonValue>* FindMemberText(FJsonObject& Block, const TCHAR* Name, FString& OutText)
	{
		for (TPair<FString, TSharedPtr<FJsonValue>>& Member : Block.Values)
		{
			if (Member.Key == Name)
			{
				return Member.Value.IsValid() && Member.Value->TryGetString(OutText) ? &Member.Value : nullptr;
			}
		}
		return nullptr;
	}

	// Points a string member whose text is Text at the value the conversation already keeps with that text, if any.
	void ShareRepeatedText(TSharedPtr<FJsonValue>& Member, const FString& Text, FResumeState& State)
	{
		if (Member->Type != EJson::String)
		{
			return;
		}
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Repeated : State.RepeatedTexts)
		{
			if (Repeated.Key.Equals(Text, ESearchCase::CaseSensitive))
			{
				Member = Repeated.Value;
				return;
			}
		}
		if (State.RepeatedTexts.Num() < FResumeState::MaxRepeatedTexts)
		{
			State.RepeatedTexts.Emplace(Text, Member);
		}
	}

	void ShareRepeatedMember(FJsonObject& Block, const TCHAR* Name, FResumeState& State)
	{
		FString Text;
		if (TSharedPtr<FJsonValue>* Member = FindMemberText(Block, Name, Text))
		{
			ShareRepeatedText(*Member, Text, State);
		}
	}

	// A tool call's input names what the call works on, and a run's calls mostly work on the same assets and graphs:
	// its string members share the texts that recur as the kinds do.
	void ShareRepeatedInputTexts(FJsonObject& ToolUse, FResumeState& State)
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : ToolUse.Values)
		{
			const TSharedPtr<FJsonObject>* Input = nullptr;
			if (Member.Key == TEXT("input") && Member.Value.IsValid() && Member.Value->TryGetObject(Input))
			{
				for (TPair<FString, TSharedPtr<FJsonValue>>& InputMember : (*Input)->Values)
				{
					FString Text;
					if (InputMember.Value.IsValid() && InputMember.Value->Type == EJson::String && InputMember.Value->TryGetString(Text))
					{
						ShareRepeatedText(InputMember.Value, Text, State);
					}
				}
				return;
			}
		}
	}

	// Adds the ids one by one, so that the set grows by doubling: appending an array reserves room for exactly the ids
	// it adds, which moved every id already seen once per turn of a long session.
	void AddToolUseIds(TSet<FString>& Ids, TArray<FString>&& NewIds)
	{
		for (FString& Id : NewIds)
		{
			Ids.Add(MoveTemp(Id));
		}
	}

	// Whether an assistant message kept so far has a tool call of the id.
	bool KeptTurnsCallToolUseId(const TArray<TSharedPtr<FJsonValue>>& Messages, const FString& Id, const FResumeState& State)
	{
		for (const TSharedPtr<FJsonValue>& Message : Messages)
		{
			const FJsonObject& Object = *Message->AsObject();
			const TArray<TSharedPtr<FJsonValue>>* Blocks = nullptr;
			if (Object.TryGetField(TEXT("role")) != State.AssistantRole || !Object.TryGetArrayField(TEXT("content"), Blocks))
			{
				continue;
			}
			for (const TSharedPtr<FJsonValue>& Value : *Blocks)
			{
				const FJsonObject* Block = SessionBlockAsObject(Value);
				FString BlockId;
				if (Block && IsOfType(*Block, TEXT("tool_use")) && Block->TryGetStringField(TEXT("id"), BlockId) && BlockId == Id)
				{
					return true;
				}
			}
		}
		return false;
	}

	bool WasToolUseIdSeen(const TArray<TSharedPtr<FJsonValue>>& Messages, const FString& Id, const FResumeState& State)
	{
		return State.SeenToolUseIdHashes.Contains(GetTypeHash(Id)) && KeptTurnsCallToolUseId(Messages, Id, State);
	}

	// A message has two members, its role and its content, given room for no more.
	TSharedPtr<FJsonObject> MakeMessage(const TSharedPtr<FJsonValue>& Role)
	{
		constexpr int32 NumMessageMembers = 2;
		const TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
		Message->Values.Reserve(NumMessageMembers);
		Message->SetField(TEXT("role"), Role);
		return Message;
	}

	// Sets the message's content to the blocks, moved rather than copied.
	void SetMessageBlocks(FJsonObject& Message, TArray<TSharedPtr<FJsonValue>>&& Blocks)
	{
		Message.SetField(TEXT("content"), MakeShared<FJsonValueArray>(MoveTemp(Blocks)));
	}

	TSharedPtr<FJsonObject> UserMessageFromEntry(const FJsonObject& Entry, const FResumeState& State)
	{
		FString Content;
		Entry.TryGetStringField(TEXT("content"), Content);
		const TSharedPtr<FJsonObject> Message = MakeMessage(State.UserRole);
		const TArray<TSharedPtr<FJsonValue>>* Images = nullptr;
		if (!Entry.TryGetArrayField(TEXT("images"), Images) || Images->IsEmpty())
		{
			Message->SetField(TEXT("content"), MakeShared<FJsonValueString>(MoveTemp(Content)));
			return Message;
		}
		TArray<TSharedPtr<FJsonValue>> Blocks;
		for (const TSharedPtr<FJsonValue>& Image : *Images)
		{
			if (const FJsonObject* Descriptor = SessionBlockAsObject(Image))
			{
				Blocks.Add(MakeImageBlock(*Descriptor));
			}
		}
		Blocks.Add(MakeTextBlock(Content));
		SetMessageBlocks(*Message, MoveTemp(Blocks));
		return Message;
	}

	// Null for a turn already taken earlier in the file: a run that replayed it wrote it twice, and
	// the model services refuse a conversation with a tool_use id that occurs twice.
	TSharedPtr<FJsonObject> AssistantMessageFromEntry(const FJsonObject& Entry, const FString& SessionId, const TArray<TSharedPtr<FJsonValue>>& Messages, FResumeState& State)
	{
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		if (!Entry.TryGetArrayField(TEXT("content"), Content))
		{
			return nullptr;
		}
		// One pass reads each block's kind once: the tool-use ids, and the blocks kept without reasoning.
		TArray<FString> ToolUseIds;
		TArray<TSharedPtr<FJsonValue>> Blocks;
		Blocks.Reserve(Content->Num());
		for (const TSharedPtr<FJsonValue>& Value : *Content)
		{
			FJsonObject* Block = SessionBlockAsObject(Value);
			if (!Block)
			{
				continue;
			}
			FString Type;
			TSharedPtr<FJsonValue>* TypeMember = FindMemberText(*Block, TEXT("type"), Type);
			FString Id;
			const bool bToolUse = Type == TEXT("tool_use");
			if (bToolUse && Block->TryGetStringField(TEXT("id"), Id) && !Id.IsEmpty())
			{
				ToolUseIds.Add(MoveTemp(Id));
			}
			if (Type != TEXT("thinking") && Type != TEXT("redacted_thinking"))
			{
				if (TypeMember)
				{
					ShareRepeatedText(*TypeMember, Type, State);
				}
				if (bToolUse)
				{
					ShareRepeatedMember(*Block, TEXT("name"), State);
					ShareRepeatedInputTexts(*Block, State);
				}
				Blocks.Add(Value);
			}
		}
		if (ToolUseIds.ContainsByPredicate([&Messages, &State](const FString& Id) { return WasToolUseIdSeen(Messages, Id, State); }))
		{
			UE_LOG(LogOrlixAISession, Warning, TEXT("LoadMessages: dropping duplicate assistant turn (%d tool_use id(s) already seen) in session %s"),
				ToolUseIds.Num(), *SessionId);
			AddToolUseIds(State.DroppedToolUseIds, MoveTemp(ToolUseIds));
			return nullptr;
		}
		for (const FString& Id : ToolUseIds)
		{
			State.SeenToolUseIdHashes.Add(GetTypeHash(Id));
		}
		const TSharedPtr<FJsonObject> Message = MakeMessage(State.AssistantRole);
		SetMessageBlocks(*Message, MoveTemp(Blocks));
		return Message;
	}

	TSharedPtr<FJsonObject> ToolResultMessageFromEntry(const FJsonObject& Entry, FResumeState& State)
	{
		const TArray<TSharedPtr<FJsonValue>>* Results = nullptr;
		if (!Entry.TryGetArrayField(TEXT("results"), Results))
		{
			return nullptr;
		}
		TArray<TSharedPtr<FJsonValue>> Kept;
		Kept.Reserve(Results->Num());
		for (const TSharedPtr<FJsonValue>& Value : *Results)
		{
			FJsonObject* Block = SessionBlockAsObject(Value);
			FString Type;
			TSharedPtr<FJsonValue>* TypeMember = Block ? FindMemberText(*Block, TEXT("type"), Type) : nullptr;
			// Until a turn has been dropped, no result can answer one.
			FString ToolUseId;
			const bool bAnswersDroppedTurn = !State.DroppedToolUseIds.IsEmpty() && Type == TEXT("tool_result")
				&& Block->TryGetStringField(TEXT("tool_use_id"), ToolUseId) && !ToolUseId.IsEmpty()
				&& State.DroppedToolUseIds.Contains(ToolUseId);
			if (bAnswersDroppedTurn)
			{
				continue;
			}
			if (TypeMember)
			{
				ShareRepeatedText(*TypeMember, Type, State);
			}
			Kept.Add(Value);
		}
		if (Kept.IsEmpty())
		{
			return nullptr;
		}
		const TSharedPtr<FJsonObject> Message = MakeMessage(State.UserRole);
		SetMessageBlocks(*Message, MoveTemp(Kept));
		return Message;
	}

	bool IsLowerHexDigit(TCHAR Character)
	{
		return (Character >= TEXT('0') && Character <= TEXT('9')) || (Character >= TEXT('a') && Character <= TEXT('f'));
	}
}

FString FOrlixAISessionStorage::GetSessionsDirectory()
{
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) / TEXT("OrlixAI") / TEXT("sessions");
}

bool FOrlixAISessionStorage::IsValidSessionId(const FString& SessionId)
{
	// 8-4-4-4-12 lower-case hexadecimal digits.
	constexpr int32 SessionIdLength = 36;
	if (SessionId.Len() != SessionIdLength)
	{
		return false;
	}
	for (int32 Index = 0; Index < SessionIdLength; ++Index)
	{
		const bool bHyphenPosition = Index == 8 || Index == 13 || Index == 18 || Index == 23;
		if (bHyphenPosition ? SessionId[Index] != TEXT('-') : !IsLowerHexDigit(SessionId[Index]))
		{
			return false;
		}
	}
	return true;
}

FString FOrlixAISessionStorage::GetSessionFilePath(const FString& SessionId)
{
	if (!IsValidSessionId(SessionId))
	{
		// Ids come from outside; a long one is cut so it cannot flood the log.
		UE_LOG(LogOrlixAISession, Warning, TEXT("Refused session id '%s': not a session id"), *SessionId.Left(64));
		return FString();
	}
	return GetSessionsDirectory() / SessionId + SessionFileExtension;
}

FString FOrlixAISessionStorage::CreateSessionId()
{
	return FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphensLower);
}

void FOrlixAISessionStorage::AppendEntry(const FString& SessionId, const TSharedPtr<FJsonObject>& Entry)
{
	if (!Entry.IsValid())
	{
		return;
	}
	const FString FilePath = GetSessionFilePath(SessionId);
	if (FilePath.IsEmpty())
	{
		return;
	}
	const FString Directory = GetSessionsDirectory();
	if (!IFileManager::Get().DirectoryExists(*Directory))
	{
		OrlixAIFileUtils::MakePrivateDirectoryTree(Directory);
	}
	const FString Line = JsonToString(Entry) + TEXT("\n");
	const FTCHARToUTF8 Utf8(*Line, Line.Len());
	OrlixAIFileUtils::AppendToPrivateFile(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length(), FilePath);
}

void FOrlixAISessionStorage::ReAppendMetadata(const FString& SessionId, const FOrlixAISessionInfo& Info)
{
	const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetStringField(TEXT("type"), TEXT("session_meta"));
	Entry->SetStringField(TEXT("session_id"), Info.SessionId);
	Entry->SetStringField(TEXT("title"), Info.Title);
	Entry->SetStringField(TEXT("model"), Info.Model);
	Entry->SetStringField(TEXT("blueprint"), Info.Blueprint);
	Entry->SetStringField(TEXT("status"), Info.Status);
	Entry->SetStringField(TEXT("stop_reason"), Info.StopReason);
	Entry->SetNumberField(TEXT("cost_usd"), Info.CostUsd);
	Entry->SetNumberField(TEXT("turn_count"), Info.TurnCount);
	Entry->SetNumberField(TEXT("total_input_tokens"), Info.TotalInputTokens);
	Entry->SetNumberField(TEXT("total_output_tokens"), Info.TotalOutputTokens);
	AppendEntry(SessionId, Entry);
}

TArray<FOrlixAISessionInfo> FOrlixAISessionStorage::ListSessions(int32 MaxCount)
{
	TArray<FOrlixAISessionInfo> Sessions;
	if (MaxCount < 1)
	{
		return Sessions;
	}
	const FString Directory = GetSessionsDirectory();
	IFileManager& FileManager = IFileManager::Get();
	TArray<FString> Names;
	FileManager.FindFiles(Names, *(Directory / TEXT("*") + SessionFileExtension), true, false);

	TArray<FSessionFile> Files;
	Files.Reserve(Names.Num());
	for (const FString& Name : Names)
	{
		const FFileStatData Status = FileManager.GetStatData(*(Directory / Name));
		if (Status.bIsValid)
		{
			Files.Add({Name, Status});
		}
	}
	Files.Sort([](const FSessionFile& A, const FSessionFile& B) { return A.Status.ModificationTime > B.Status.ModificationTime; });

	const int32 NumListed = FMath::Min(Files.Num(), MaxCount);
	Sessions.Reserve(NumListed);
	FSessionLineText LineText;
	for (int32 Index = 0; Index < NumListed; ++Index)
	{
		const FSessionFile& File = Files[Index];
		FOrlixAISessionInfo& Info = Sessions.AddDefaulted_GetRef();
		Info.SessionId = FPaths::GetBaseFilename(File.Name);
		Info.Created = File.Status.CreationTime;
		Info.Modified = File.Status.ModificationTime;
		// One open file for the head and the tail.
		const TUniquePtr<FArchive> Reader(FileManager.CreateFileReader(*(Directory / File.Name)));
		const int64 FileSize = Reader ? FMath::Max<int64>(Reader->TotalSize(), 0) : 0;
		if (Reader)
		{
			Info.Title = ReadListedTitle(*Reader, FileSize, LineText);
		}
		if (Info.Title.IsEmpty())
		{
			Info.Title = TEXT("(empty session)");
		}
		if (Reader)
		{
			ReadListedSummary(*Reader, FileSize, LineText, Info);
		}
	}
	return Sessions;
}

FString FOrlixAISessionStorage::DescribeLoadRefusal(const FString& SessionId)
{
	const FString FilePath = GetSessionFilePath(SessionId);
	return FilePath.IsEmpty() ? FString() : DescribeSessionFileRefusal(SessionId, FilePath);
}

TArray<TSharedPtr<FJsonObject>> FOrlixAISessionStorage::LoadAllEntries(const FString& SessionId)
{
	TArray<TSharedPtr<FJsonObject>> Entries;
	const FString FilePath = GetSessionFilePath(SessionId);
	TArray<uint8> Bytes;
	bool bRefused = false;
	if (FilePath.IsEmpty() || !LoadSessionFile(SessionId, FilePath, Bytes, bRefused))
	{
		return Entries;
	}
	FSessionLineText LineText;
	ForEachLine(Bytes.GetData(), Bytes.Num(), [&Entries, &LineText](const uint8* Line, int32 Length)
	{
		if (TSharedPtr<FJsonObject> Entry = ParseObjectLine(Line, Length, LineText))
		{
			Entries.Add(MoveTemp(Entry));
		}
		return true;
	});
	return Entries;
}

TArray<TSharedPtr<FJsonValue>> FOrlixAISessionStorage::LoadMessages(const FString& SessionId)
{
	TArray<TSharedPtr<FJsonValue>> Messages;
	const FString FilePath = GetSessionFilePath(SessionId);
	if (FilePath.IsEmpty())
	{
		return Messages;
	}
	FResumeState State;
	bool bRefused = false;
	const bool bRead = ForEachSessionFileLine(SessionId, FilePath, bRefused, [&Messages, &State, &SessionId](const uint8* Line, int32 Length)
	{
		// The three kinds read here all end in "_message"; other lines (the start with its long system
		// prompt, token counts, summaries) are passed over unparsed.
		if (!MayHoldEntryOf(Line, Length, "_message"))
		{
			return true;
		}
		const TSharedPtr<FJsonObject> Entry = ParseUtf8ObjectLine(Line, Length);
		FString Type;
		if (!Entry || !Entry->TryGetStringField(TEXT("type"), Type))
		{
			return true;
		}
		TSharedPtr<FJsonObject> Message;
		if (Type == TEXT("user_message"))
		{
			Message = UserMessageFromEntry(*Entry, State);
		}
		else if (Type == TEXT("assistant_message"))
		{
			Message = AssistantMessageFromEntry(*Entry, SessionId, Messages, State);
		}
		else if (Type == TEXT("tool_result_message"))
		{
			Message = ToolResultMessageFromEntry(*Entry, State);
		}
		if (Message)
		{
			Messages.Add(MakeShared<FJsonValueObject>(Message));
		}
		return true;
	});
	if (!bRead)
	{
		// A file that could not be read whole gives no conversation rather than a part of one.
		Messages.Reset();
		UE_CLOG(!bRefused, LogOrlixAISession, Warning, TEXT("Failed to load session file: %s"), *FPaths::GetCleanFilename(FilePath));
		return Messages;
	}
	UE_LOG(LogOrlixAISession, Log, TEXT("Loaded %d messages from session %s"), Messages.Num(), *SessionId);
	return Messages;
}

bool FOrlixAISessionStorage::DeleteSession(const FString& SessionId)
{
	const FString FilePath = GetSessionFilePath(SessionId);
	if (FilePath.IsEmpty())
	{
		return false;
	}
	if (!IFileManager::Get().Delete(*FilePath))
	{
		UE_LOG(LogOrlixAISession, Warning, TEXT("Failed to delete session: %s"), *SessionId);
		return false;
	}
	UE_LOG(LogOrlixAISession, Log, TEXT("Deleted session: %s"), *SessionId);
	return true;
}

FOrlixAISessionStorage::FSweepResult FOrlixAISessionStorage::SweepExpiredSessions(const FString& Directory, int32 RetentionDays)
{
	FSweepResult Result;
	IFileManager& FileManager = IFileManager::Get();
	TArray<FString> Names;
	FileManager.FindFiles(Names, *(Directory / TEXT("*") + SessionFileExtension), true, false);
	const FDateTime Now = FDateTime::UtcNow();
	for (const FString& Name : Names)
	{
		const FString FilePath = Directory / Name;
		const FFileStatData Status = FileManager.GetStatData(*FilePath);
		if (!Status.bIsValid)
		{
			continue;
		}
		const double AgeDays = static_cast<double>((Now - Status.ModificationTime).GetTicks()) / static_cast<double>(ETimespan::TicksPerDay);
		if (RetentionDays >= 1 && AgeDays > RetentionDays)
		{
			if (FileManager.Delete(*FilePath))
			{
				++Result.Deleted;
				continue;
			}
			UE_LOG(LogOrlixAISession, Warning, TEXT("SweepExpiredSessions: failed to delete %s"), *FilePath);
			++Result.Kept;
			continue;
		}
		EnsurePrivateMode(FilePath);
		++Result.Kept;
		++Result.Rechmodded;
	}
	return Result;
}

FString FOrlixAISessionStorage::JsonToString(const TSharedPtr<FJsonObject>& Object)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Object.ToSharedRef(), Writer);
	return Text;
}

void FOrlixAISessionStorage::EnsurePrivateMode(const FString& FilePath)
{
	if (chmod(FTCHARToUTF8(*FilePath).Get(), SessionFileMode) != 0)
	{
		const int32 Error = errno;
		UE_LOG(LogOrlixAISession, Warning, TEXT("chmod 0600 failed for %s (errno=%d)"), *FilePath, Error);
	}
}

TArray<uint8> FOrlixAISessionStorage::ReadHead(const FString& FilePath, int32 MaxBytes)
{
	const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*FilePath));
	if (!Reader)
	{
		return TArray<uint8>();
	}
	return ReadBytes(*Reader, FMath::Min<int64>(Reader->TotalSize(), FMath::Max(MaxBytes, 0)));
}

TArray<uint8> FOrlixAISessionStorage::ReadTail(const FString& FilePath, int32 MaxBytes)
{
	const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*FilePath));
	if (!Reader)
	{
		return TArray<uint8>();
	}
	const int64 FileSize = Reader->TotalSize();
	if (FileSize <= MaxBytes)
	{
		return ReadBytes(*Reader, FMath::Max<int64>(FileSize, 0));
	}
	TArray<uint8> Bytes = ReadBytesFrom(*Reader, FileSize - MaxBytes, FileSize);
	Bytes.RemoveAt(0, FirstWholeLineOffset(Bytes));
	return Bytes;
}

void FOrlixAISessionStorage::StripLeadingReferencesBlock(FString& Text)
{
	if (!Text.StartsWith(ReferencesOpenTag, ESearchCase::IgnoreCase))
	{
		return;
	}
	const int32 CloseTagStart = Text.Find(ReferencesCloseTag, ESearchCase::CaseSensitive);
	if (CloseTagStart == INDEX_NONE)
	{
		return;
	}
	Text.RightChopInline(CloseTagStart + FCString::Strlen(ReferencesCloseTag));
	Text.TrimStartInline();
}

FString FOrlixAISessionStorage::ExtractFirstPrompt(const TArray<uint8>& Head)
{
	FSessionLineText LineText;
	FString Title;
	FindFirstPrompt(Head.GetData(), Head.Num(), LineText, Title);
	return Title;
}

bool FOrlixAISessionStorage::ExtractTailMetadata(const TArray<uint8>& Tail, FOrlixAISessionInfo& OutInfo)
{
	FSessionLineText LineText;
	return WalkTailMetadata(Tail.GetData(), Tail.Num(), LineText, OutInfo).bFound;
}
