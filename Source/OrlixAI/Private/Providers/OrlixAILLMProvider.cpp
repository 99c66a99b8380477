#include "OrlixAILLMProvider.h"

#include "Dom/JsonObject.h"
#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIAgent.h"
#include "OrlixAIMinimaxProvider.h"
#include "OrlixAIOpenAIProvider.h"
#include "OrlixAIUtils.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <cstring>

namespace
{
	/** Characters that would end a header line or the quoted curl argument that carries it. */
	bool IsUnsafeHeaderChar(TCHAR Character)
	{
		return Character == TCHAR('\r') || Character == TCHAR('\n') || Character == TCHAR('\0') || Character == TCHAR('"');
	}

	/** The first of Units from Begin on, or End. */
	template <typename... UnitTypes>
	const TCHAR* StreamTextFind(const TCHAR* Begin, const TCHAR* End, UnitTypes... Units)
	{
		return Begin + OrlixAIUtils::FindFirstUnit(Begin, 0, static_cast<int32>(End - Begin), Units...);
	}

	/**
	 * The first line feed from Begin on, or End. The C library's byte search finds the line feed's byte, which a unit
	 * of other text can hold too (U+0A0A, U+4E0A); a byte found ends the line only where its unit is a line feed.
	 */
	const TCHAR* FindLineFeed(const TCHAR* Begin, const TCHAR* End)
	{
		const uint8* const Bytes = reinterpret_cast<const uint8*>(Begin);
		const SIZE_T NumBytes = static_cast<SIZE_T>(End - Begin) * sizeof(TCHAR);
		for (SIZE_T Offset = 0; Offset < NumBytes;)
		{
			const uint8* const Found = static_cast<const uint8*>(std::memchr(Bytes + Offset, '\n', NumBytes - Offset));
			if (!Found)
			{
				break;
			}
			// The unit that holds the byte found, whichever of its bytes that is; the search goes on after it.
			const SIZE_T UnitIndex = static_cast<SIZE_T>(Found - Bytes) / sizeof(TCHAR);
			if (Begin[UnitIndex] == TCHAR('\n'))
			{
				return Begin + UnitIndex;
			}
			Offset = (UnitIndex + 1) * sizeof(TCHAR);
		}
		return End;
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
				for (Current = StreamTextFind(Current + 1, End, TCHAR('"'), TCHAR('\\')); Current < End && *Current == TCHAR('\\');
					 Current = StreamTextFind(Current + 2, End, TCHAR('"'), TCHAR('\\')))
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
			// The usual lower-case field names are compared unit for unit first; only another spelling is case folded.
			else if (HasExactPrefix(Line, Len, DataPrefix))
			{
				ReadData(Line, Len);
			}
			else if (HasExactPrefix(Line, Len, EventPrefix))
			{
				ReadEventType(Line, Len);
			}
			else if (HasPrefixIgnoringCase(Line, Len, EventPrefix))
			{
				ReadEventType(Line, Len);
			}
			else if (HasPrefixIgnoringCase(Line, Len, DataPrefix))
			{
				ReadData(Line, Len);
			}
		}

		void DispatchEvent()
		{
			if (!Data.IsEmpty())
			{
				bool bTextDelta = false;
				if (!State.TryProcessEventText(EventType, Data, TextDelta, bTextDelta))
				{
					const TSharedPtr<FJsonObject> Object = ReadFirstObject();
					bTextDelta = Object.IsValid() && State.ProcessEvent(EventType, Object, TextDelta);
				}
				if (bTextDelta)
				{
					OnTextDelta(TextDelta);
				}
			}
			EventType.Reset();
			Data = FStringView();
			JoinedData.Reset();
		}

	private:
		static constexpr TCHAR EventPrefix[] = TEXT("event: ");
		static constexpr TCHAR DataPrefix[] = TEXT("data: ");

		template <int32 PrefixSize>
		static bool HasExactPrefix(const TCHAR* Line, int32 Len, const TCHAR (&Prefix)[PrefixSize])
		{
			return Len >= PrefixSize - 1 && FMemory::Memcmp(Line, Prefix, (PrefixSize - 1) * sizeof(TCHAR)) == 0;
		}

		template <int32 PrefixSize>
		static bool HasPrefixIgnoringCase(const TCHAR* Line, int32 Len, const TCHAR (&Prefix)[PrefixSize])
		{
			return Len >= PrefixSize - 1 && FCString::Strnicmp(Line, Prefix, PrefixSize - 1) == 0;
		}

		void ReadEventType(const TCHAR* Line, int32 Len)
		{
			constexpr int32 PrefixLen = UE_ARRAY_COUNT(EventPrefix) - 1;
			EventType.Reset();
			EventType.Append(Line + PrefixLen, Len - PrefixLen);
		}

		void ReadData(const TCHAR* Line, int32 Len)
		{
			// A lone data line is read where it stands in the stream; only data of several lines is joined.
			constexpr int32 PrefixLen = UE_ARRAY_COUNT(DataPrefix) - 1;
			const FStringView Value(Line + PrefixLen, Len - PrefixLen);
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

	/** The deepest a tool call's input may nest (ParseToolInputObject). */
	constexpr int32 MaxToolInputDepth = 64;

	/** Whether JSON text opens more than MaxDepth arrays and objects one inside another (what strings hold aside). */
	bool NestsDeeperThan(FStringView Text, int32 MaxDepth)
	{
		int32 Depth = 0;
		bool bInString = false;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const TCHAR Char = Text[Index];
			if (bInString)
			{
				if (Char == TEXT('\\'))
				{
					++Index;
				}
				else if (Char == TEXT('"'))
				{
					bInString = false;
				}
			}
			else if (Char == TEXT('"'))
			{
				bInString = true;
			}
			else if (Char == TEXT('{') || Char == TEXT('['))
			{
				if (++Depth > MaxDepth)
				{
					return true;
				}
			}
			else if (Char == TEXT('}') || Char == TEXT(']'))
			{
				--Depth;
			}
		}
		return false;
	}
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

TSharedPtr<FJsonObject> ParseToolInputObject(FStringView Text)
{
	TSharedPtr<FJsonObject> Object;
	if (Text.IsEmpty() || NestsDeeperThan(Text, MaxToolInputDepth) || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(Text), Object))
	{
		return nullptr;
	}
	return Object;
}

void ProcessServerSentEvents(FStringView StreamText, ILLMStreamState& State, TFunctionRef<void(const FString&)> OnTextDelta)
{
	FServerSentEventReader Reader(State, OnTextDelta);
	const TCHAR* LineStart = StreamText.GetData();
	const TCHAR* const End = LineStart + StreamText.Len();
	for (const TCHAR* LineEnd = FindLineFeed(LineStart, End); LineEnd != End; LineEnd = FindLineFeed(LineStart, End))
	{
		Reader.ReadLine(LineStart, static_cast<int32>(LineEnd - LineStart));
		LineStart = LineEnd + 1;
	}
	Reader.ReadLine(LineStart, static_cast<int32>(End - LineStart));
	// The end of the stream ends its last event, as an empty line would.
	Reader.DispatchEvent();
}
