#include "OrlixAILLMProvider.h"

#include "Dom/JsonObject.h"
#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIAgent.h"
#include "OrlixAIMinimaxProvider.h"
#include "OrlixAIOpenAIProvider.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	/** Characters that would end a header line or the quoted curl argument that carries it. */
	bool IsUnsafeHeaderChar(TCHAR Character)
	{
		return Character == TCHAR('\r') || Character == TCHAR('\n') || Character == TCHAR('\0') || Character == TCHAR('"');
	}

	/**
	 * The length of the text up to and including the brace that closes its first top-level object; the whole
	 * text when none does. A closing brace at depth 0 takes the depth below 0, so the scan only ends on a brace
	 * that balances every brace before it.
	 */
	int32 FindFirstObjectEnd(const TCHAR* Text, int32 Len)
	{
		int32 Depth = 0;
		bool bInString = false;
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const TCHAR Character = Text[Index];
			if (bInString)
			{
				if (Character == TCHAR('\\'))
				{
					// The escaped character cannot end the string.
					++Index;
				}
				else if (Character == TCHAR('"'))
				{
					bInString = false;
				}
			}
			else if (Character == TCHAR('"'))
			{
				bInString = true;
			}
			else if (Character == TCHAR('{'))
			{
				++Depth;
			}
			else if (Character == TCHAR('}') && --Depth == 0)
			{
				return Index + 1;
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
			else if (HasPrefix(Line, Len, EventPrefix))
			{
				EventType.Reset();
				EventType.Append(Line + EventPrefixLen, Len - EventPrefixLen);
			}
			else if (HasPrefix(Line, Len, DataPrefix))
			{
				if (!Data.IsEmpty())
				{
					Data.AppendChar(TCHAR('\n'));
				}
				Data.Append(Line + DataPrefixLen, Len - DataPrefixLen);
			}
		}

		void DispatchEvent()
		{
			if (!Data.IsEmpty())
			{
				// Read in place, so that Data keeps its buffer for the next event.
				const FStringView FirstObject(*Data, FindFirstObjectEnd(*Data, Data.Len()));
				TSharedPtr<FJsonObject> Object;
				if (FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(FirstObject), Object) && Object.IsValid()
					&& State.ProcessEvent(EventType, Object, TextDelta))
				{
					OnTextDelta(TextDelta);
				}
			}
			EventType.Reset();
			Data.Reset();
		}

	private:
		static constexpr const TCHAR* EventPrefix = TEXT("event: ");
		static constexpr int32 EventPrefixLen = 7;
		static constexpr const TCHAR* DataPrefix = TEXT("data: ");
		static constexpr int32 DataPrefixLen = 6;

		static bool HasPrefix(const TCHAR* Line, int32 Len, const TCHAR* Prefix)
		{
			const int32 PrefixLen = FCString::Strlen(Prefix);
			return Len >= PrefixLen && FCString::Strnicmp(Line, Prefix, PrefixLen) == 0;
		}

		ILLMStreamState& State;
		TFunctionRef<void(const FString&)> OnTextDelta;
		FString EventType;
		FString Data;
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

void ProcessServerSentEvents(const FString& StreamText, ILLMStreamState& State, TFunctionRef<void(const FString&)> OnTextDelta)
{
	FServerSentEventReader Reader(State, OnTextDelta);
	const TCHAR* const Text = *StreamText;
	const int32 Len = StreamText.Len();
	int32 LineStart = 0;
	for (int32 Index = 0; Index < Len; ++Index)
	{
		if (Text[Index] == TCHAR('\n'))
		{
			Reader.ReadLine(Text + LineStart, Index - LineStart);
			LineStart = Index + 1;
		}
	}
	Reader.ReadLine(Text + LineStart, Len - LineStart);
	// The end of the stream ends its last event, as an empty line would.
	Reader.DispatchEvent();
}
