#pragma once

#include "CoreMinimal.h"
#include "Containers/StringView.h"
#include "Dom/JsonValue.h"
#include "JsonGlobals.h"

// A JSON object. Values is keyed by FString, so field names are found without regard to letter case;
// members keep the order in which they were first set, and setting an existing name replaces the
// value in place. Lookups take a string view, so a literal name builds no string. The Get*Field
// getters return a default (empty, 0, false, empty array, null object) for a missing field or one
// that cannot be read as the asked kind.
class FJsonObject
{
public:
	TMap<FString, TSharedPtr<FJsonValue>> Values;

private:
	JSON_API const TSharedPtr<FJsonValue>* FindField(FStringView FieldName) const;
	// The field's value when it is set, without taking a reference to it.
	const FJsonValue* FindValue(FStringView FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = FindField(FieldName);
		return Field ? Field->Get() : nullptr;
	}

public:

	// The field, or a null value when it is missing or not of the given kind (EJson::None takes any kind).
	template <EJson JsonType>
	TSharedPtr<FJsonValue> GetField(FStringView FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = FindField(FieldName);
		if (Field && Field->IsValid() && (JsonType == EJson::None || (*Field)->Type == JsonType))
		{
			return *Field;
		}
		UE_LOG(LogJson, Verbose, TEXT("Field %s was not found or is of the wrong type."), *FString(FieldName));
		return MakeShared<FJsonValueNull>();
	}

	// The field, or an invalid pointer when it is missing.
	TSharedPtr<FJsonValue> TryGetField(FStringView FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = FindField(FieldName);
		return Field && Field->IsValid() ? *Field : TSharedPtr<FJsonValue>();
	}
	bool HasField(FStringView FieldName) const { return FindValue(FieldName) != nullptr; }

	template <EJson JsonType>
	bool HasTypedField(FStringView FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = FindField(FieldName);
		return Field && Field->IsValid() && (*Field)->Type == JsonType;
	}

	JSON_API void SetField(FString&& FieldName, const TSharedPtr<FJsonValue>& Value);
	JSON_API void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value);
	JSON_API void RemoveField(FStringView FieldName);

	JSON_API double GetNumberField(FStringView FieldName) const;
	// Also read a string field that holds a number (such as "20") as that number.
	JSON_API bool TryGetNumberField(FStringView FieldName, float& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, double& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, int8& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, int16& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, int32& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, int64& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, uint8& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, uint16& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, uint32& OutNumber) const;
	JSON_API bool TryGetNumberField(FStringView FieldName, uint64& OutNumber) const;
	JSON_API void SetNumberField(const FString& FieldName, double Number);

	JSON_API FString GetStringField(FStringView FieldName) const;
	JSON_API bool TryGetStringField(FStringView FieldName, FString& OutString) const;
	JSON_API void SetStringField(const FString& FieldName, const FString& StringValue);

	JSON_API bool GetBoolField(FStringView FieldName) const;
	JSON_API bool TryGetBoolField(FStringView FieldName, bool& OutBool) const;
	JSON_API void SetBoolField(const FString& FieldName, bool InValue);

	JSON_API const TArray<TSharedPtr<FJsonValue>>& GetArrayField(FStringView FieldName) const;
	JSON_API bool TryGetArrayField(FStringView FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	JSON_API void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);

	JSON_API const TSharedPtr<FJsonObject>& GetObjectField(FStringView FieldName) const;
	JSON_API bool TryGetObjectField(FStringView FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;
	// A null object is stored as a JSON null.
	JSON_API void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);

	// Deep-copies every member of Source into Dest.
	JSON_API static void Duplicate(const TSharedPtr<const FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest);
	JSON_API static void Duplicate(const TSharedPtr<FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest);

private:
	template <typename NumberType>
	bool TryGetNumberFieldImpl(FStringView FieldName, NumberType& OutNumber) const;
};
