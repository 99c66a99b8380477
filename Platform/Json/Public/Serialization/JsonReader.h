#pragma once

#include "CoreMinimal.h"
#include "Containers/ContainersFwd.h"
#include "Containers/StringView.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonTypes.h"
#include "Traits/ElementType.h"

class FJsonSerializer;

namespace UE::Json::Private
{
	// Deepest nesting of arrays and objects the reader accepts; deeper text is refused rather than
	// risking the stack on outside input.
	inline constexpr int32 MaxNestingDepth = 512;

	// Parses Text as exactly one JSON value with nothing but white space after it. As the engine's reader,
	// it takes the literals true, false and null in any case and control characters unescaped inside
	// strings. Numbers become the nearest double (zero when too small for one; too large fails); of two
	// members with the same name (ignoring case) the last value wins, at the first one's position. On
	// failure OutValue is left alone and OutErrorMessage says why.
	JSON_API bool ParseJsonText(FStringView Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage);
	// As above for UTF-8 text: strings are kept as they are read, in UTF-8 (TJsonValueString<UTF8CHAR>), and member
	// names decoded. Text the one-pass reader leaves to the general parser (such as an escaped surrogate) is decoded
	// whole and read as TCHAR text, strings and error positions included.
	JSON_API bool ParseJsonText(TStringView<UTF8CHAR> Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage);

	// One token as the general parser read it, for a token reader that hands out the rest of a text from it.
	struct FJsonRecordedToken
	{
		EJsonNotation Notation = EJsonNotation::Error;
		FString Identifier;
		FString String;
		double Number = 0.0;
		bool bBoolean = false;
	};

	/**
	 * Reads a text token by token, accepting exactly what ParseJsonText accepts: the same one-pass lexer reads
	 * everyday text; where it gives up, the general parser reads the whole text once and either fails it with
	 * ParseJsonText's error or hands out the tokens from there on.
	 */
	class JSON_API FJsonTokenReader
	{
	public:
		// The text must be the same on every call. Sets OutErrorMessage the first time the text proves malformed.
		bool ReadNext(FStringView Text, EJsonNotation& OutNotation, FString& OutErrorMessage);

		// The token just read.
		EJsonNotation Notation = EJsonNotation::Error;
		// The member name of the value just read; empty in an array, at the root and for a closing token.
		FString Identifier;
		FString StringValue;
		double NumberValue = 0.0;
		bool bBooleanValue = false;

	private:
		enum class EStep
		{
			Token,
			End,
			GiveUp
		};

		// Reads the next token with the lexer; EStep::GiveUp where the lexer does or the text is malformed.
		EStep ReadFast(FStringView Text);
		bool ReadRecorded(FStringView Text, EJsonNotation& OutNotation, FString& OutErrorMessage);
		bool HandOutRecorded(EJsonNotation& OutNotation);

		// Where the lexer goes on in the text; the first token is read after any byte-order mark.
		int32 Position = 0;
		int32 TokensRead = 0;
		// The open arrays and objects, innermost in bit Depth - 1 (set for an object).
		uint64 OpenObjects = 0;
		int32 Depth = 0;
		bool bFirstInContainer = false;
		bool bRootRead = false;
		// Set once StringValue has been given room for the strings of the rest of the text.
		bool bStringRoomMade = false;
		// Set once the general parser has read the text; the tokens from NextRecorded on are still to hand out.
		bool bRecorded = false;
		int32 NextRecorded = 0;
		TArray<FJsonRecordedToken> Recorded;
	};
}

// Reads JSON text, as a whole for FJsonSerializer::Deserialize or token by token, and holds the error of the last
// failed read. UTF-8 text is read as a whole only.
template <class CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, UTF8CHAR>, "JSON text is read as TCHARs or as UTF-8");

public:
	using ValueAsStringReturnType = const FString&;

	virtual ~TJsonReader() = default;

	// Reads the next token. Returns false at the end of the text and after an error; the read that meets the
	// error returns true with Notation set to EJsonNotation::Error.
	bool ReadNext(EJsonNotation& Notation) { return Tokens.ReadNext(Text, Notation, ErrorMessage); }
	// After ObjectStart or ArrayStart: reads past the matching end; false on an error.
	bool SkipObject() { return ReadUntilMatching(EJsonNotation::ObjectEnd); }
	bool SkipArray() { return ReadUntilMatching(EJsonNotation::ArrayEnd); }

	virtual const FString& GetIdentifier() const { return Tokens.Identifier; }
	virtual ValueAsStringReturnType GetValueAsString() const
	{
		check(Tokens.Notation == EJsonNotation::String);
		return Tokens.StringValue;
	}
	double GetValueAsNumber() const
	{
		check(Tokens.Notation == EJsonNotation::Number);
		return Tokens.NumberValue;
	}
	bool GetValueAsBoolean() const
	{
		check(Tokens.Notation == EJsonNotation::Boolean);
		return Tokens.bBooleanValue;
	}

	const FString& GetErrorMessage() const { return ErrorMessage; }

protected:
	TJsonReader() = default;

	// The text to read: owned by the reader, or by its creator for as long as the reader is used.
	TStringView<CharType> Text;

private:
	friend class FJsonSerializer;

	bool ReadRootValue(TSharedPtr<FJsonValue>& OutValue)
	{
		ErrorMessage.Empty();
		return UE::Json::Private::ParseJsonText(Text, OutValue, ErrorMessage);
	}

	bool ReadUntilMatching(EJsonNotation ExpectedNotation)
	{
		int32 ScopeCount = 0;
		EJsonNotation Notation;
		while (ReadNext(Notation))
		{
			if (ScopeCount == 0 && Notation == ExpectedNotation)
			{
				return true;
			}
			if (Notation == EJsonNotation::ObjectStart || Notation == EJsonNotation::ArrayStart)
			{
				++ScopeCount;
			}
			else if (Notation == EJsonNotation::ObjectEnd || Notation == EJsonNotation::ArrayEnd)
			{
				--ScopeCount;
			}
			else if (Notation == EJsonNotation::Error)
			{
				return false;
			}
		}
		return true;
	}

	UE::Json::Private::FJsonTokenReader Tokens;
	FString ErrorMessage;
};

// Reads a string it keeps a copy of.
template <class CharType = TCHAR>
class TJsonStringReader : public TJsonReader<CharType>
{
public:
	static TSharedRef<TJsonStringReader> Create(const FString& JsonString) { return TSharedRef<TJsonStringReader>(new TJsonStringReader(JsonString)); }
	static TSharedRef<TJsonStringReader> Create(FString&& JsonString) { return TSharedRef<TJsonStringReader>(new TJsonStringReader(MoveTemp(JsonString))); }

protected:
	explicit TJsonStringReader(FString InContent) : Content(MoveTemp(InContent)) { this->Text = Content; }

private:
	FString Content;
};

template <class CharType>
class TJsonReaderFactory;

// Reads text it does not own, without copying it.
template <class CharType = TCHAR>
class TJsonStringViewReader : public TJsonReader<CharType>
{
public:
	static TSharedRef<TJsonStringViewReader> Create(TStringView<CharType> JsonString)
	{
		return UE::Core::Private::FSharedAccess::MakeRef<TJsonStringViewReader, ESPMode::ThreadSafe>(MakeReader(JsonString));
	}

protected:
	explicit TJsonStringViewReader(TStringView<CharType> InText) { this->Text = InText; }

private:
	friend class TJsonReaderFactory<CharType>;

	/**
	 * The reader and its reference count in one allocation: a stream reads a short text per event. The owner is
	 * moved into the shared reference of the type the caller returns, so no count is raised and dropped on the way.
	 */
	static std::shared_ptr<TJsonStringViewReader> MakeReader(TStringView<CharType> JsonString)
	{
		struct FCreated : TJsonStringViewReader
		{
			explicit FCreated(TStringView<CharType> InText) : TJsonStringViewReader(InText) {}
		};
		return std::make_shared<FCreated>(JsonString);
	}
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	using StringType = TString<CharType>;

	static TSharedRef<TJsonReader<TElementType_T<StringType>>> Create(StringType&& JsonString)
	{
		return TJsonStringReader<TElementType_T<StringType>>::Create(MoveTemp(JsonString));
	}
	static TSharedRef<TJsonReader<TElementType_T<StringType>>> Create(const StringType& JsonString)
	{
		return TJsonStringReader<TElementType_T<StringType>>::Create(JsonString);
	}
	// The text must stay alive and unchanged while the reader is used.
	static TSharedRef<TJsonReader<CharType>> CreateFromView(TStringView<CharType> JsonString)
	{
		return UE::Core::Private::FSharedAccess::MakeRef<TJsonReader<CharType>, ESPMode::ThreadSafe>(TJsonStringViewReader<CharType>::MakeReader(JsonString));
	}
};
