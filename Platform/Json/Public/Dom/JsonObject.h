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
class JSON_API FJsonObject
{
public:
	TMap<FString, TSharedPtr<FJsonValue>> Values;

private:
	const TSharedPtr<FJsonValue>* FindField(FStringView FieldName) const;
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
	TSharedPtr<FJsonValue> TryGetField(FStringView FieldName) const;
	bool HasField(FStringView FieldName) const;

	template <EJson JsonType>
	bool HasTypedField(FStringView FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = FindField(FieldName);
		return Field && Field->IsValid() && (*Field)->Type == JsonType;
	}

	void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value);
	void RemoveField(FStringView FieldName);

	double GetNumberField(FStringView FieldName) const;
	// Also read a string field that holds a number (such as "20") as that number.
	bool TryGetNumberField(FStringView FieldName, float& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, double& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, int8& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, int16& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, int32& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, int64& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, uint8& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, uint16& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, uint32& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, uint64& OutNumber) const;
	void SetNumberField(const FString& FieldName, double Number);

	FString GetStringField(FStringView FieldName) const;
	bool TryGetStringField(FStringView FieldName, FString& OutString) const;
	void SetStringField(const FString& FieldName, const FString& StringValue);

	bool GetBoolField(FStringView FieldName) const;
	bool TryGetBoolField(FStringView FieldName, bool& OutBool) const;
	void SetBoolField(const FString& FieldName, bool InValue);

	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(FStringView FieldName) const;
	bool TryGetArrayField(FStringView FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);

	const TSharedPtr<FJsonObject>& GetObjectField(FStringView FieldName) const;
	bool TryGetObjectField(FStringView FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;
	// A null object is stored as a JSON null.
	void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);

	// Deep-copies every member of Source into Dest.
	static void Duplicate(const TSharedPtr<const FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest);
	static void Duplicate(const TSharedPtr<FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest);

private:
	template <typename NumberType>
	bool TryGetNumberFieldImpl(FStringView FieldName, NumberType& OutNumber) const;
};
