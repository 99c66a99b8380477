#include "OrlixAILLMProvider.h"

#include "Dom/JsonObject.h"
#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIAgent.h"
#include "OrlixAIMinimaxProvider.h"
#include "OrlixAIOpenAIProvider.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include <bit>

namespace
{
	/** Characters that would end a header line or the quoted curl argument that carries it. */
	bool IsUnsafeHeaderChar(TCHAR Character)
	{
		return Character == TCHAR('\r') || Character == TCHAR('\n') || Character == TCHAR('\0') || Character == TCHAR('"');
	}

	/**
	 * The first character from Begin on that is A or B, or End. Four characters are tested at once: in each
	 * 16-bit lane of a word XOR-ed with the sought character, a match is a zero lane, and the lowest lane that the
	 * zero-lane test flags is always a true one (a false flag needs a borrow from a true zero below it).
	 */
	const TCHAR* StreamTextFindEither(const TCHAR* Begin, const TCHAR* End, TCHAR A, TCHAR B)
	{
		constexpr uint64 LaneOnes = 0x0001000100010001ull;
		constexpr uint64 LaneHighBits = 0x8000800080008000ull;
		constexpr int32 LanesPerWord = 4;
		const uint64 PatternA = LaneOnes * static_cast<uint16>(A);
		const uint64 PatternB = LaneOnes * static_cast<uint16>(B);
		const TCHAR* Current = Begin;
		for (; End - Current >= LanesPerWord; Current += LanesPerWord)
		{
			uint64 Word = 0;
			FMemory::Memcpy(&Word, Current, sizeof(Word));
			const uint64 DiffA = Word ^ PatternA;
			const uint64 DiffB = Word ^ PatternB;
			const uint64 ZeroLanes = (((DiffA - LaneOnes) & ~DiffA) | ((DiffB - LaneOnes) & ~DiffB)) & LaneHighBits;
			if (ZeroLanes != 0)
			{
				// Lanes are in memory order on the little-endian targets the editor runs on.
				return Current + std::countr_zero(ZeroLanes) / 16;
			}
		}
		for (; Current != End; ++Current)
		{
			if (*Current == A || *Current == B)
			{
				return Current;
			}
		}
		return End;
	}

	/**
	 * The first line feed from Begin on, or End. Eight characters are tested per step, as two words whose 16-bit
	 * lanes are XOR-ed with the line feed (a match is a zero lane), by the same zero-lane test as above.
	 */
	const TCHAR* StreamTextFindLineFeed(const TCHAR* Begin, const TCHAR* End)
	{
		constexpr uint64 LaneOnes = 0x0001000100010001ull;
		constexpr uint64 LaneHighBits = 0x8000800080008000ull;
		constexpr uint64 LineFeeds = LaneOnes * static_cast<uint64>('\n');
		constexpr int32 LanesPerWord = 4;
		const TCHAR* Current = Begin;
		for (; End - Current >= 2 * LanesPerWord; Current += 2 * LanesPerWord)
		{
			uint64 Words[2];
			FMemory::Memcpy(Words, Current, sizeof(Words));
			const uint64 DiffLow = Words[0] ^ LineFeeds;
			const uint64 DiffHigh = Words[1] ^ LineFeeds;
			const uint64 ZeroLow = (DiffLow - LaneOnes) & ~DiffLow & LaneHighBits;
			const uint64 ZeroHigh = (DiffHigh - LaneOnes) & ~DiffHigh & LaneHighBits;
			if ((ZeroLow | ZeroHigh) != 0)
			{
				return ZeroLow != 0 ? Current + std::countr_zero(ZeroLow) / 16 : Current + LanesPerWord + std::countr_zero(ZeroHigh) / 16;
			}
		}
		return StreamTextFindEither(Current, End, TCHAR('\n'), TCHAR('\n'));
	}

	/**
	 * The length of the text up to and including the brace that closes its first top-level object; the whole
	 * text when none does. A closing brace at depth 0 takes the depth below 0, so the scan only ends on a brace
	 * that balances every brace before it.
	 */
	int32 FindFirstObjectEnd(const TCHAR* Text, int32 Len)
	{
		const TCHAR* const End = Text + Len;
		int32 Depth = 0;
		for (const TCHAR* Current = Text; Current < End; ++Current)
		{
			const TCHAR Character = *Current;
			if (Character == TCHAR('"'))
			{
				// Skip the string to its closing quote; an escaped character cannot end it.
				for (Current = StreamTextFindEither(Current + 1, End, TCHAR('"'), TCHAR('\\')); Current < End && *Current == TCHAR('\\');
					 Current = StreamTextFindEither(Current + 2, End, TCHAR('"'), TCHAR('\\')))
				{
					if (End - Current < 2)
					{
						return Len;
					}
				}
				if (Current >= End)
				{
					return Len;
				}
			}
			else if (Character == TCHAR('{'))
			{
				++Depth;
			}
			else if (Character == TCHAR('}') && --Depth == 0)
			{
				return static_cast<int32>(Current - Text) + 1;
			}
		}
		return Len;
	}

	/** Splits a stream into events and hands each one whose data is a JSON object to the stream state. */
	class FServerSentEventReader
	{
	public:
		FServerSentEventReader(ILLMStreamState& InState, TFunctionRef<void(const FString&)> InOnTextDelta)
			: State(InState)
			, OnTextDelta(InOnTextDelta)
		{
		}

		void ReadLine(const TCHAR* Line, int32 Len)
		{
			// Line ends are trimmed, so a line of white space ends an event too.
			while (Len > 0 && FChar::IsWhitespace(Line[Len - 1]))
			{
				--Len;
			}
			if (Len == 0)
			{
				DispatchEvent();
			}
			else if (HasPrefix(Line, Len, EventPrefix, EventPrefixLen))
			{
				EventType.Reset();
				EventType.Append(Line + EventPrefixLen, Len - EventPrefixLen);
			}
			else if (HasPrefix(Line, Len, DataPrefix, DataPrefixLen))
			{
				// A lone data line is read where it stands in the stream; only data of several lines is joined.
				const FStringView Value(Line + DataPrefixLen, Len - DataPrefixLen);
				if (Data.IsEmpty())
				{
					Data = Value;
					return;
				}
				if (JoinedData.IsEmpty())
				{
					JoinedData.Append(Data.GetData(), Data.Len());
				}
				JoinedData.AppendChar(TCHAR('\n'));
				JoinedData.Append(Value.GetData(), Value.Len());
				Data = JoinedData;
			}
		}

		void DispatchEvent()
		{
			if (!Data.IsEmpty())
			{
				const TSharedPtr<FJsonObject> Object = ReadFirstObject();
				if (Object.IsValid() && State.ProcessEvent(EventType, Object, TextDelta))
				{
					OnTextDelta(TextDelta);
				}
			}
			EventType.Reset();
			Data = FStringView();
			JoinedData.Reset();
		}

	private:
		static constexpr const TCHAR* EventPrefix = TEXT("event: ");
		static constexpr int32 EventPrefixLen = 7;
		static constexpr const TCHAR* DataPrefix = TEXT("data: ");
		static constexpr int32 DataPrefixLen = 6;

		/** The usual lower-case spelling matches byte for byte and is checked first; any other goes through case folding. */
		static bool HasPrefix(const TCHAR* Line, int32 Len, const TCHAR* Prefix, int32 PrefixLen)
		{
			return Len >= PrefixLen
				&& (FMemory::Memcmp(Line, Prefix, PrefixLen * sizeof(TCHAR)) == 0 || FCString::Strnicmp(Line, Prefix, PrefixLen) == 0);
		}

		/**
		 * The first top-level object of the data, when it parses. Data that parses as one object whole (the usual
		 * case) ends with that object, give or take white space, so it is read without the scan for the object's end.
		 */
		TSharedPtr<FJsonObject> ReadFirstObject() const
		{
			TSharedPtr<FJsonObject> Object;
			if (FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(Data), Object) && Object.IsValid())
			{
				return Object;
			}
			const int32 FirstObjectLen = FindFirstObjectEnd(Data.GetData(), Data.Len());
			if (FirstObjectLen == Data.Len() || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(Data.Left(FirstObjectLen)), Object))
			{
				return nullptr;
			}
			return Object;
		}

		ILLMStreamState& State;
		TFunctionRef<void(const FString&)> OnTextDelta;
		FString EventType;
		/** The data of the event being read: a view of its lone line in the stream text, or of JoinedData. */
		FStringView Data;
		/** The data lines of the event so far, joined by line feeds, once it has more than one. */
		FString JoinedData;
		FString TextDelta;
	};
}

FString FAnthropicSSEParser::ExtractJsonObject(const FString& Data)
{
	return Data.Left(FindFirstObjectEnd(*Data, Data.Len()));
}

bool IsOpenAIModel(const FString& ModelId)
{
	return ModelId.StartsWith(TEXT("gpt-")) || ModelId.StartsWith(TEXT("gpt5")) || ModelId.StartsWith(TEXT("o3")) || ModelId.StartsWith(TEXT("o4"))
		|| ModelId.StartsWith(TEXT("codex"));
}

bool IsCodexModelId(const FString& ModelId)
{
	return ModelId.Contains(TEXT("codex"));
}

bool IsMinimaxModel(const FString& ModelId)
{
	return ModelId.StartsWith(TEXT("minimax-"));
}

TUniquePtr<ILLMProvider> MakeProviderForModel(const FString& ModelId)
{
	if (IsOpenAIModel(ModelId))
	{
		return MakeUnique<FOpenAIProvider>();
	}
	if (IsMinimaxModel(ModelId))
	{
		return MakeUnique<FMinimaxProvider>();
	}
	return MakeUnique<FAnthropicProvider>();
}

bool ValidateCurlHeaderLines(const TArray<FString>& HeaderLines, FString& OutError)
{
	for (const FString& Line : HeaderLines)
	{
		if (Line.FindLastCharByPredicate(IsUnsafeHeaderChar) == INDEX_NONE)
		{
			continue;
		}
		FString Name;
		if (!Line.Split(TEXT(":"), &Name, nullptr, ESearchCase::CaseSensitive))
		{
			Name = TEXT("request");
		}
		OutError = FString::Printf(TEXT("The value of the %s header contains a line break, NUL or quote character, so the request was not sent. "
			"Check the API key (and OPENAI_ORG_ID and OPENAI_PROJECT_ID) for stray characters."), *Name);
		return false;
	}
	return true;
}

void ProcessServerSentEvents(FStringView StreamText, ILLMStreamState& State, TFunctionRef<void(const FString&)> OnTextDelta)
{
	FServerSentEventReader Reader(State, OnTextDelta);
	const TCHAR* LineStart = StreamText.GetData();
	const TCHAR* const End = LineStart + StreamText.Len();
	for (const TCHAR* LineEnd = StreamTextFindLineFeed(LineStart, End); LineEnd != End; LineEnd = StreamTextFindLineFeed(LineStart, End))
	{
		Reader.ReadLine(LineStart, static_cast<int32>(LineEnd - LineStart));
		LineStart = LineEnd + 1;
	}
	Reader.ReadLine(LineStart, static_cast<int32>(End - LineStart));
	// The end of the stream ends its last event, as an empty line would.
	Reader.DispatchEvent();
}
