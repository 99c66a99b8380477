/*
 * A tagged value that lets numbers and texts travel as one argument type; the constructors are
 * implicit, so callers can pass plain values.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// One argument of FString::Format: a number or a text, held by value.
struct FStringFormatArg
{
	enum EType : uint8 { Int, UInt, String };

	CORE_API FStringFormatArg(int32 Value) : Type(Int), IntValue(Value) {}
	CORE_API FStringFormatArg(uint32 Value) : Type(UInt), UIntValue(Value) {}
	CORE_API FStringFormatArg(int64 Value) : Type(Int), IntValue(Value) {}
	CORE_API FStringFormatArg(uint64 Value) : Type(UInt), UIntValue(Value) {}
	CORE_API FStringFormatArg(const FString& Value) : Type(String), StringValue(Value) {}
	CORE_API FStringFormatArg(FString&& Value) : Type(String), StringValue(MoveTemp(Value)) {}
	CORE_API FStringFormatArg(const TCHAR* Value) : Type(String), StringValue(Value) {}

	FString ToString() const;

	// Tells which value member was set; the others keep their defaults, so check this before
	// reading one.
	EType Type;
	int64 IntValue = 0;
	uint64 UIntValue = 0;
	FString StringValue;
};
