#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"
#include <typeinfo>

// Reads JSON text into values and writes values through a TJsonWriter.
class FJsonSerializer
{
public:
	// Reading options. Numbers are always read as doubles here, so there is no option to keep them as text.
	enum class EFlags
	{
		None = 0,
	};

	// Fails unless the whole text is one JSON object.
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonObject>& OutObject, EFlags = EFlags::None)
	{
		TSharedPtr<FJsonValue> Value;
		if (!ReadRoot(Reader, EJson::Object, Value))
		{
			return false;
		}
		OutObject = Value->AsObject();
		return true;
	}

	// Fails unless the whole text is one JSON array.
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray, EFlags = EFlags::None)
	{
		TSharedPtr<FJsonValue> Value;
		if (!ReadRoot(Reader, EJson::Array, Value))
		{
			return false;
		}
		OutArray = Value->AsArray();
		return true;
	}

	// Reads any one JSON value.
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonValue>& OutValue, EFlags = EFlags::None)
	{
		return ReadRoot(Reader, EJson::None, OutValue);
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteObject(*Object, nullptr, *Writer);
		return !bCloseWriter || Writer->Close();
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteArray(Array, nullptr, *Writer);
		return !bCloseWriter || Writer->Close();
	}

	// Writes one value; an empty Identifier writes it without a member name.
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteValue(Value, Identifier.IsEmpty() ? nullptr : &Identifier, *Writer);
		return !bCloseWriter || Writer->Close();
	}

private:
	template <class CharType>
	static bool ReadRoot(const TSharedRef<TJsonReader<CharType>>& Reader, EJson ExpectedType, TSharedPtr<FJsonValue>& OutValue)
	{
		TSharedPtr<FJsonValue> Value;
		if (!Reader->ReadRootValue(Value))
		{
			return false;
		}
		if (ExpectedType != EJson::None && Value->Type != ExpectedType)
		{
			Reader->ErrorMessage = ExpectedType == EJson::Object ? TEXT("Expected a JSON object") : TEXT("Expected a JSON array");
			return false;
		}
		OutValue = MoveTemp(Value);
		return true;
	}

	// Object members with an unset value are skipped, as HasField treats them as absent; unset
	// array elements are written as null.
	template <class WriterType>
	static void WriteValue(const TSharedPtr<FJsonValue>& Value, const FString* Identifier, WriterType& Writer)
	{
		if (!Value.IsValid() || Value->IsNull())
		{
			Identifier ? Writer.WriteNull(*Identifier) : Writer.WriteNull();
			return;
		}
		switch (Value->Type)
		{
		case EJson::String:
			// A plain string value is written where it stands rather than from a copy.
			if (const FJsonValue& Plain = *Value; typeid(Plain) == typeid(FJsonValueString))
			{
				const FString& String = static_cast<const FJsonValueString&>(Plain).Value;
				// A named string goes as a view: the named form takes its value by value.
				Identifier ? Writer.WriteValue(*Identifier, FStringView(String)) : Writer.WriteValue(String);
			}
			else
			{
				Identifier ? Writer.WriteValue(*Identifier, Value->AsString()) : Writer.WriteValue(Value->AsString());
			}
			break;
		case EJson::Number:
			if (dynamic_cast<const FJsonValueNumberString*>(Value.Get()))
			{
				// Kept as text so that every digit survives.
				Identifier ? Writer.WriteRawJSONValue(*Identifier, Value->AsString()) : Writer.WriteRawJSONValue(Value->AsString());
			}
			else
			{
				Identifier ? Writer.WriteValue(*Identifier, Value->AsNumber()) : Writer.WriteValue(Value->AsNumber());
			}
			break;
		case EJson::Boolean:
			Identifier ? Writer.WriteValue(*Identifier, Value->AsBool()) : Writer.WriteValue(Value->AsBool());
			break;
		case EJson::Array:
			WriteArray(Value->AsArray(), Identifier, Writer);
			break;
		case EJson::Object:
			WriteObject(*Value->AsObject(), Identifier, Writer);
			break;
		default:
			break;
		}
	}

	template <class WriterType>
	static void WriteArray(const TArray<TSharedPtr<FJsonValue>>& Array, const FString* Identifier, WriterType& Writer)
	{
		Identifier ? Writer.WriteArrayStart(*Identifier) : Writer.WriteArrayStart();
		for (const TSharedPtr<FJsonValue>& Element : Array)
		{
			WriteValue(Element, nullptr, Writer);
		}
		Writer.WriteArrayEnd();
	}

	template <class WriterType>
	static void WriteObject(const FJsonObject& Object, const FString* Identifier, WriterType& Writer)
	{
		Identifier ? Writer.WriteObjectStart(*Identifier) : Writer.WriteObjectStart();
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : Object.Values)
		{
			if (Member.Value.IsValid())
			{
				WriteValue(Member.Value, &Member.Key, Writer);
			}
		}
		Writer.WriteObjectEnd();
	}
};
