/*
 * Parses JSON text into value trees and prints such trees as strings that tests can compare byte
 * for byte. Input is either TCHAR text or raw UTF-8 bytes. Printing goes through one template,
 * which writes to an FString and then converts it to UTF-8; an object is first wrapped in a value
 * so that it takes the same path.
 */
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include <string>

// Text helpers of the JSON suite. Texts are compared as UTF-8 std::string: FString's == ignores case.
namespace JsonTestText
{
	inline std::string Utf8(const FString& Text)
	{
		// Passing the length converts a NUL inside the text as well, instead of stopping at it.
		const FTCHARToUTF8 Converted(*Text, Text.Len());
		return std::string(Converted.Get(), Converted.Length());
	}

	inline TSharedPtr<FJsonValue> Parse(const FString& Text)
	{
		TSharedPtr<FJsonValue> Value;
		// The success flag is dropped and no error is reported, so use ParseUtf8 where a test
		// needs the reason for a failure.
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Value);
		return Value;
	}

	// Reads the bytes as UTF-8 text; null on an error, whose message goes to OutError when given.
	inline TSharedPtr<FJsonValue> ParseUtf8(const std::string& Bytes, FString* OutError = nullptr)
	{
		// The reader is made over a view of Bytes, which outlives it because both are needed only
		// within this call.
		const TSharedRef<TJsonReader<UTF8CHAR>> Reader =
			TJsonReaderFactory<UTF8CHAR>::CreateFromView(TStringView<UTF8CHAR>(reinterpret_cast<const UTF8CHAR*>(Bytes.data()), static_cast<int32>(Bytes.size())));
		TSharedPtr<FJsonValue> Value;
		if (!FJsonSerializer::Deserialize(Reader, Value))
		{
			if (OutError)
			{
				*OutError = Reader->GetErrorMessage();
			}
			return nullptr;
		}
		return Value;
	}

	template <class PrintPolicy>
	std::string Write(const TSharedPtr<FJsonValue>& Value)
	{
		FString Out;
		const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>> Writer = TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Out);
		FJsonSerializer::Serialize(Value, FString(), Writer);
		return Utf8(Out);
	}

	inline std::string Condensed(const TSharedPtr<FJsonValue>& Value) { return Write<TCondensedJsonPrintPolicy<TCHAR>>(Value); }
	inline std::string Pretty(const TSharedPtr<FJsonValue>& Value) { return Write<TPrettyJsonPrintPolicy<TCHAR>>(Value); }

	inline std::string Condensed(const TSharedRef<FJsonObject>& Object) { return Condensed(MakeShared<FJsonValueObject>(Object)); }
	inline std::string Pretty(const TSharedRef<FJsonObject>& Object) { return Pretty(MakeShared<FJsonValueObject>(Object)); }
}
