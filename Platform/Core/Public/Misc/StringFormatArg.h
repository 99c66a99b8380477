#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// One argument of FString::Format: a number or a text, held by value.
struct CORE_API FStringFormatArg
{
	enum EType : uint8 { Int, UInt, String };

	FStringFormatArg(int32 Value) : Type(Int), IntValue(Value) {}
	FStringFormatArg(uint32 Value) : Type(UInt), UIntValue(Value) {}
	FStringFormatArg(int64 Value) : Type(Int), IntValue(Value) {}
	FStringFormatArg(uint64 Value) : Type(UInt), UIntValue(Value) {}
	FStringFormatArg(const FString& Value) : Type(String), StringValue(Value) {}
	FStringFormatArg(FString&& Value) : Type(String), StringValue(MoveTemp(Value)) {}
	FStringFormatArg(const TCHAR* Value) : Type(String), StringValue(Value) {}

	FString ToString() const;

	EType Type;
	int64 IntValue = 0;
	uint64 UIntValue = 0;
	FString StringValue;
};
