#pragma once

#include "CoreMinimal.h"
#include "Containers/StringView.h"
#include "Dom/JsonValue.h"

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
}

// Reads the JSON text of FJsonSerializer::Deserialize and holds the error of the last failed read.
template <class CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON text is read as TCHARs");

public:
	virtual ~TJsonReader() = default;

	const FString& GetErrorMessage() const { return ErrorMessage; }

protected:
	TJsonReader() = default;

	// The text to read: owned by the reader, or by its creator for as long as the reader is used.
	FStringView Text;

private:
	friend class FJsonSerializer;

	bool ReadRootValue(TSharedPtr<FJsonValue>& OutValue)
	{
		ErrorMessage.Empty();
		return UE::Json::Private::ParseJsonText(Text, OutValue, ErrorMessage);
	}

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

// Reads text it does not own, without copying it.
template <class CharType = TCHAR>
class TJsonStringViewReader : public TJsonReader<CharType>
{
public:
	static TSharedRef<TJsonStringViewReader> Create(FStringView JsonString)
	{
		// The reader and its reference count in one allocation: a stream reads a short text per event.
		struct FCreated : TJsonStringViewReader
		{
			explicit FCreated(FStringView InText) : TJsonStringViewReader(InText) {}
		};
		return MakeShared<FCreated>(JsonString);
	}

protected:
	explicit TJsonStringViewReader(FStringView InText) { this->Text = InText; }
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString) { return TJsonStringReader<CharType>::Create(JsonString); }
	static TSharedRef<TJsonReader<CharType>> Create(FString&& JsonString) { return TJsonStringReader<CharType>::Create(MoveTemp(JsonString)); }
	// The text must stay alive and unchanged while the reader is used.
	static TSharedRef<TJsonReader<CharType>> CreateFromView(FStringView JsonString) { return TJsonStringViewReader<CharType>::Create(JsonString); }
};
