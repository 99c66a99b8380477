/*
 * Turns JSON objects and arrays into one-line text, escapes streamed text, and reads roles, block
 * types and content arrays out of message values. The functions share no state, so they can be
 * called in any order. MakeToolError builds its reply as an object and passes it through
 * CondenseJsonObject instead of joining strings, so quotes in a message are escaped by the writer.
 * The readers answer a null value, a non-object or a missing field with false, an empty string or
 * a null pointer, so callers can walk mixed lists without checking first.
 */
#include "Agent/OrlixAIAgentJson.h"

#include "Misc/DateTime.h"
#include "Misc/Guid.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Serialization/MemoryWriter.h"

namespace OrlixAIAgentJson
{
	FString CondenseJsonObject(const TSharedPtr<FJsonObject>& Object)
	{
		FString Text;
		// The serializer is given a shared reference, which cannot be null, so a null object is
		// replaced by an empty one.
		const TSharedRef<FJsonObject> Source = Object.IsValid() ? Object.ToSharedRef() : MakeShared<FJsonObject>();
		FJsonSerializer::Serialize(Source, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	void CondenseJsonObjectToUtf8(const TSharedPtr<FJsonObject>& Object, TArray<uint8>& OutBytes)
	{
		// The archive starts at offset 0 and only grows the array; without the reset, the tail of
		// a longer earlier text would stay behind a shorter new one.
		OutBytes.Reset();
		FMemoryWriter Archive(OutBytes);
		const TSharedRef<FJsonObject> Source = Object.IsValid() ? Object.ToSharedRef() : MakeShared<FJsonObject>();
		FJsonSerializer::Serialize(Source, TJsonWriterFactory<UTF8CHAR, TCondensedJsonPrintPolicy<UTF8CHAR>>::Create(&Archive));
	}

	int32 CountUtf16Units(const TArray<uint8>& Utf8)
	{
		// Worked example: the bytes 41 C3 A9 F0 9F 98 80 count 1 + 1 + 2 = 4 units.
		int32 Units = 0;
		for (const uint8 Byte : Utf8)
		{
			// Continuation bytes add nothing; the lead byte of a four-byte sequence stands for a surrogate pair.
			Units += (Byte & 0xC0) != 0x80 ? 1 : 0;
			Units += Byte >= 0xF0 ? 1 : 0;
		}
		return Units;
	}

	FString CondenseJsonArray(const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		FString Text;
		FJsonSerializer::Serialize(Array, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	FString EscapeStreamText(const FString& Text)
	{
		FString Escaped;
		// Leaves an eighth of headroom for escapes: 800 characters reserve 900, and a text with
		// more escapes still grows as needed.
		Escaped.Reserve(Text.Len() + Text.Len() / 8);
		for (const TCHAR Character : Text)
		{
			switch (Character)
			{
			case TCHAR('\\'): Escaped += TEXT("\\\\"); break;
			case TCHAR('"'): Escaped += TEXT("\\\""); break;
			case TCHAR('\n'): Escaped += TEXT("\\n"); break;
			case TCHAR('\r'): Escaped += TEXT("\\r"); break;
			case TCHAR('\t'): Escaped += TEXT("\\t"); break;
			default:
				if (Character < 0x20)
				{
					// Left raw, a control character would make the event text invalid JSON.
					Escaped += FString::Printf(TEXT("\\u%04x"), static_cast<uint32>(Character));
				}
				else
				{
					Escaped.AppendChar(Character);
				}
			}
		}
		return Escaped;
	}

	TSharedPtr<FJsonObject> ParseObject(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		if (Text.IsEmpty() || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object))
		{
			return nullptr;
		}
		return Object;
	}

	FString MakeToolError(const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions, bool bWithSuggestions)
	{
		TSharedPtr<FJsonObject> Error = MakeShared<FJsonObject>();
		Error->SetStringField(TEXT("error_code"), ErrorCode);
		Error->SetStringField(TEXT("message"), Message);
		// The flag, not the list, decides whether the field appears: an empty list with the flag
		// set gives "suggestions":[], and a filled list without it is dropped.
		if (bWithSuggestions)
		{
			TArray<TSharedPtr<FJsonValue>> Values;
			for (const FString& Suggestion : Suggestions)
			{
				Values.Add(MakeShared<FJsonValueString>(Suggestion));
			}
			Error->SetArrayField(TEXT("suggestions"), Values);
		}
		TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
		Reply->SetBoolField(TEXT("success"), false);
		Reply->SetObjectField(TEXT("error"), Error);
		return TEXT("<tool_use_error>") + CondenseJsonObject(Reply) + TEXT("</tool_use_error>");
	}

	bool IsMessageOfRole(const TSharedPtr<FJsonValue>& Message, const TCHAR* Role)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		FString MessageRole;
		return Message.IsValid() && Message->TryGetObject(Object) && (*Object)->TryGetStringField(TEXT("role"), MessageRole)
			&& MessageRole.Equals(Role, ESearchCase::IgnoreCase);
	}

	FString GetBlockType(const TSharedPtr<FJsonValue>& Block)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		FString Type;
		if (Block.IsValid() && Block->TryGetObject(Object))
		{
			(*Object)->TryGetStringField(TEXT("type"), Type);
		}
		return Type;
	}

	const TArray<TSharedPtr<FJsonValue>>* GetContentArray(const TSharedPtr<FJsonValue>& Message)
	{
		// The result points into the message's own array, so it must not be used after the message
		// is released or its "content" is replaced. Content given as a plain string yields null.
		const TSharedPtr<FJsonObject>* Object = nullptr;
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		if (Message.IsValid() && Message->TryGetObject(Object) && (*Object)->TryGetArrayField(TEXT("content"), Content))
		{
			return Content;
		}
		return nullptr;
	}

	FString NewLowerGuid()
	{
		return FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphensLower);
	}

	FString NowIso8601()
	{
		return FDateTime::UtcNow().ToIso8601();
	}
}
