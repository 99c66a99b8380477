#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

class FJsonSerializer;

namespace UE::Json::Private
{
	// Deepest nesting of arrays and objects the reader accepts; deeper text is refused rather than
	// risking the stack on outside input.
	inline constexpr int32 MaxNestingDepth = 512;

	// Parses Text as exactly one JSON value with nothing but white space after it. Numbers become
	// doubles; of two members with the same name (ignoring case) the last value wins, at the first
	// one's position. On failure OutValue is left alone and OutErrorMessage says why.
	JSON_API bool ParseJsonText(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage);
}

// Holds a JSON text for FJsonSerializer::Deserialize and the error of the last failed read.
template <class CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON text is read from an FString");

public:
	virtual ~TJsonReader() = default;

	const FString& GetErrorMessage() const { return ErrorMessage; }

protected:
	explicit TJsonReader(FString InText) : Text(MoveTemp(InText)) {}

private:
	friend class FJsonSerializer;

	bool ReadRootValue(TSharedPtr<FJsonValue>& OutValue)
	{
		ErrorMessage.Empty();
		return UE::Json::Private::ParseJsonText(Text, OutValue, ErrorMessage);
	}

	FString Text;
	FString ErrorMessage;
};

template <class CharType = TCHAR>
class TJsonStringReader : public TJsonReader<CharType>
{
public:
	static TSharedRef<TJsonStringReader> Create(const FString& JsonString) { return TSharedRef<TJsonStringReader>(new TJsonStringReader(JsonString)); }
	static TSharedRef<TJsonStringReader> Create(FString&& JsonString) { return TSharedRef<TJsonStringReader>(new TJsonStringReader(MoveTemp(JsonString))); }

protected:
	explicit TJsonStringReader(FString InText) : TJsonReader<CharType>(MoveTemp(InText)) {}
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString) { return TJsonStringReader<CharType>::Create(JsonString); }
	static TSharedRef<TJsonReader<CharType>> Create(FString&& JsonString) { return TJsonStringReader<CharType>::Create(MoveTemp(JsonString)); }
};
