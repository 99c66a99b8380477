#pragma once

#include "CoreMinimal.h"
#include <cmath>
#include <cstdio>

// How a JSON writer puts characters and numbers into its output text. Doubles are written with 17
// significant digits, so every double reads back exactly and integral values have no decimal point.
// JSON has no NaN or infinity: such a number is written as null, so the text stays readable.
template <class CharType>
struct TJsonPrintPolicy
{
	static void WriteChar(FString* Stream, CharType Char) { Stream->AppendChar(Char); }

	static void WriteString(FString* Stream, const FString& String) { Stream->Append(String); }

	static void WriteFloat(FString* Stream, float Value) { WriteFormatted(Stream, "%g", Value); }

	static void WriteDouble(FString* Stream, double Value) { WriteFormatted(Stream, "%.17g", Value); }

private:
	static void WriteFormatted(FString* Stream, const char* Format, double Value)
	{
		if (!std::isfinite(Value))
		{
			WriteString(Stream, TEXT("null"));
			return;
		}
		char Buffer[32];
		const int32 Length = std::snprintf(Buffer, sizeof(Buffer), Format, Value);
		for (int32 Index = 0; Index < Length; ++Index)
		{
			Stream->AppendChar(static_cast<CharType>(Buffer[Index]));
		}
	}
};
