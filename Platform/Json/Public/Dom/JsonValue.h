#pragma once

#include "CoreMinimal.h"
#include "Containers/ContainersFwd.h"
#include "Containers/Utf8String.h"
#include "Serialization/JsonTypes.h"

class FJsonObject;

// One JSON value. The getters convert between kinds by the engine's rules: a number reads as a
// string in its shortest decimal form and as a bool when non-zero, a string that holds a number
// reads as that number, a bool reads as 1/0 and "true"/"false". The As* getters return a default
// (0, empty, false, empty array, the shared empty object) when the value cannot be read that way.
class FJsonValue
{
public:
	JSON_API double AsNumber() const;
	JSON_API FString AsString() const;
	JSON_API bool AsBool() const;
	JSON_API const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	JSON_API virtual const TSharedPtr<FJsonObject>& AsObject() const;

	JSON_API virtual bool TryGetNumber(double& OutNumber) const { return false; }
	JSON_API bool TryGetNumber(float& OutNumber) const;
	// Integer reads round half away from zero and fail when the number lies outside the type's range.
	JSON_API bool TryGetNumber(int8& OutNumber) const;
	JSON_API bool TryGetNumber(int16& OutNumber) const;
	JSON_API bool TryGetNumber(int32& OutNumber) const;
	JSON_API bool TryGetNumber(int64& OutNumber) const;
	JSON_API bool TryGetNumber(uint8& OutNumber) const;
	JSON_API bool TryGetNumber(uint16& OutNumber) const;
	JSON_API bool TryGetNumber(uint32& OutNumber) const;
	JSON_API bool TryGetNumber(uint64& OutNumber) const;
	JSON_API virtual bool TryGetString(FString& OutString) const { return false; }
	virtual bool TryGetBool(bool& OutBool) const { return false; }
	JSON_API virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const { return false; }
	JSON_API virtual bool TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray) { return false; }
	JSON_API virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const { return false; }
	JSON_API virtual bool TryGetObject(TSharedPtr<FJsonObject>*& OutObject) { return false; }

	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	EJson Type = EJson::None;

	// A deep copy: nested arrays and objects are copied too.
	JSON_API static TSharedPtr<FJsonValue> Duplicate(const TSharedPtr<const FJsonValue>& Src);
	JSON_API static TSharedPtr<FJsonValue> Duplicate(const TSharedPtr<FJsonValue>& Src);

	// Structural equality; strings compare as FString does (ignoring case), object members by name.
	JSON_API static bool CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs);

protected:
	FJsonValue() = default;
	/** Values are owned by shared pointers made from their concrete types, which delete them as such. */
	JSON_API virtual ~FJsonValue() = default;

	virtual FString GetType() const = 0;
	JSON_API void ErrorMessage(const FString& InType) const;

	static const TArray<TSharedPtr<FJsonValue>> EMPTY_ARRAY;
	static const TSharedPtr<FJsonObject> EMPTY_OBJECT;

	friend bool operator==(const FJsonValue& Lhs, const FJsonValue& Rhs) { return FJsonValue::CompareEqual(Lhs, Rhs); }
	friend bool operator!=(const FJsonValue& Lhs, const FJsonValue& Rhs) { return !FJsonValue::CompareEqual(Lhs, Rhs); }
};

namespace UE::Json::Private
{
	// The text of a string value as TCHARs: an FString as it stands, UTF-8 text decoded.
	FORCEINLINE const FString& ToTCharString(const FString& Value) { return Value; }
	FORCEINLINE FString ToTCharString(const FUtf8String& Value)
	{
		return FString(UE::Core::Utf8ToUtf16(reinterpret_cast<const ANSICHAR*>(*Value), Value.Len()));
	}
}

// A string value of TCHARs (FJsonValueString) or of UTF-8 text, as a reader of UTF-8 text keeps what it reads. The
// getters give the text as TCHARs either way.
template <typename CharType>
class TJsonValueString : public FJsonValue
{
public:
	FORCEINLINE TJsonValueString(const TString<CharType>& InString);
	FORCEINLINE TJsonValueString(TString<CharType>&& InString);

	using FJsonValue::TryGetNumber;
	FORCEINLINE virtual bool TryGetString(FString& OutString) const override;
	// Reads the text as a number when it is numeric: an optional sign, digits and at most one point.
	FORCEINLINE virtual bool TryGetNumber(double& OutNumber) const override;
	FORCEINLINE virtual bool TryGetBool(bool& OutBool) const override;

protected:
	TString<CharType> Value;

	FORCEINLINE virtual FString GetType() const override;

	friend class FJsonSerializer;
};

using FJsonValueString = TJsonValueString<TCHAR>;

class FJsonValueNumber : public FJsonValue
{
public:
	FJsonValueNumber(double InNumber) : Value(InNumber) { Type = EJson::Number; }

	using FJsonValue::TryGetNumber;
	JSON_API virtual bool TryGetNumber(double& OutNumber) const override;
	JSON_API virtual bool TryGetBool(bool& OutBool) const override;
	JSON_API virtual bool TryGetString(FString& OutString) const override;

protected:
	double Value;

	virtual FString GetType() const override { return TEXT("Number"); }
};

// A number kept as its text, so that it is written back digit for digit.
class JSON_API FJsonValueNumberString : public FJsonValue
{
public:
	FJsonValueNumberString(const FString& InString) : Value(InString) { Type = EJson::Number; }

	using FJsonValue::TryGetNumber;
	virtual bool TryGetString(FString& OutString) const override;
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetBool(bool& OutBool) const override;

protected:
	FString Value;

	virtual FString GetType() const override { return TEXT("NumberString"); }
};

class FJsonValueBoolean : public FJsonValue
{
public:
	FJsonValueBoolean(bool InBool) : Value(InBool) { Type = EJson::Boolean; }

	using FJsonValue::TryGetNumber;
	JSON_API virtual bool TryGetNumber(double& OutNumber) const override;
	JSON_API virtual bool TryGetBool(bool& OutBool) const override;
	JSON_API virtual bool TryGetString(FString& OutString) const override;

protected:
	bool Value;

	virtual FString GetType() const override { return TEXT("Boolean"); }
};

class FJsonValueArray : public FJsonValue
{
public:
	FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InArray) : Value(InArray) { Type = EJson::Array; }
	FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InArray) : Value(MoveTemp(InArray)) { Type = EJson::Array; }

	JSON_API virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;
	JSON_API virtual bool TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray) override;

protected:
	TArray<TSharedPtr<FJsonValue>> Value;

	virtual FString GetType() const override { return TEXT("Array"); }
};

class FJsonValueObject : public FJsonValue
{
public:
	FJsonValueObject(TSharedPtr<FJsonObject> InObject) : Value(MoveTemp(InObject)) { Type = EJson::Object; }

	JSON_API virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;
	JSON_API virtual bool TryGetObject(TSharedPtr<FJsonObject>*& OutObject) override;
	virtual const TSharedPtr<FJsonObject>& AsObject() const override;

protected:
	TSharedPtr<FJsonObject> Value;

	virtual FString GetType() const override { return TEXT("Object"); }
};

class FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull() { Type = EJson::Null; }

protected:
	virtual FString GetType() const override { return TEXT("Null"); }
};

template <typename CharType>
TJsonValueString<CharType>::TJsonValueString(const TString<CharType>& InString)
	: Value(InString)
{
	Type = EJson::String;
}

template <typename CharType>
TJsonValueString<CharType>::TJsonValueString(TString<CharType>&& InString)
	: Value(MoveTemp(InString))
{
	Type = EJson::String;
}

template <typename CharType>
bool TJsonValueString<CharType>::TryGetString(FString& OutString) const
{
	OutString = UE::Json::Private::ToTCharString(Value);
	return true;
}

template <typename CharType>
bool TJsonValueString<CharType>::TryGetNumber(double& OutNumber) const
{
	const FString& Text = UE::Json::Private::ToTCharString(Value);
	if (!Text.IsNumeric())
	{
		return false;
	}
	OutNumber = FCString::Atod(*Text);
	return true;
}

template <typename CharType>
bool TJsonValueString<CharType>::TryGetBool(bool& OutBool) const
{
	OutBool = UE::Json::Private::ToTCharString(Value).ToBool();
	return true;
}

template <typename CharType>
FString TJsonValueString<CharType>::GetType() const
{
	return std::is_same_v<CharType, UTF8CHAR> ? TEXT("Utf8String") : TEXT("String");
}
