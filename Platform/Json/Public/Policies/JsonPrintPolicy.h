#pragma once

#include "CoreMinimal.h"
#include "Containers/StringView.h"
#include "Serialization/Archive.h"
#include <cmath>
#include <cstdio>
#include <type_traits>

// How a JSON writer puts characters and numbers into its output: an FString, or an archive that takes the text
// as CharType units (UTF-8 for UTF8CHAR, converted as FTCHARToUTF8 converts). Doubles are written with 17
// significant digits, so every double reads back exactly and integral values have no decimal point.
// JSON has no NaN or infinity: such a number is written as null, so the text stays readable.
template <class CharType>
struct TJsonPrintPolicy
{
	static void WriteChar(FString* Stream, CharType Char) { Stream->AppendChar(Char); }

	static void WriteChar(FArchive* Stream, CharType Char) { Stream->Serialize(&Char, sizeof(CharType)); }

	static void WriteString(FString* Stream, FStringView String) { Stream->Append(String.GetData(), String.Len()); }

	static void WriteString(FArchive* Stream, FStringView String)
	{
		if constexpr (std::is_same_v<CharType, UTF8CHAR>)
		{
			WriteUtf8(Stream, String);
		}
		else
		{
			Stream->Serialize(const_cast<TCHAR*>(String.GetData()), String.Len() * sizeof(TCHAR));
		}
	}

	template <typename StreamType>
	static void WriteFloat(StreamType* Stream, float Value) { WriteFormatted(Stream, "%g", Value); }

	template <typename StreamType>
	static void WriteDouble(StreamType* Stream, double Value) { WriteFormatted(Stream, "%.17g", Value); }

private:
	template <typename StreamType>
	static void WriteFormatted(StreamType* Stream, const char* Format, double Value)
	{
		if (!std::isfinite(Value))
		{
			WriteString(Stream, TEXT("null"));
			return;
		}
		char Buffer[32];
		const int32 Length = std::snprintf(Buffer, sizeof(Buffer), Format, Value);
		TCHAR Text[32];
		for (int32 Index = 0; Index < Length; ++Index)
		{
			Text[Index] = static_cast<TCHAR>(Buffer[Index]);
		}
		WriteString(Stream, FStringView(Text, Length));
	}

	// Encodes the text into a buffer on the stack, handed to the archive whenever it fills: a surrogate pair
	// becomes one four-byte sequence, a lone surrogate U+FFFD.
	static void WriteUtf8(FArchive* Stream, FStringView String)
	{
		constexpr int32 BufferBytes = 4096;
		constexpr int32 MaxSequenceBytes = 4;
		uint8 Buffer[BufferBytes];
		int32 Used = 0;
		const TCHAR* Current = String.GetData();
		const TCHAR* const End = Current + String.Len();
		while (Current != End)
		{
			if (Used >= BufferBytes - MaxSequenceBytes)
			{
				Stream->Serialize(Buffer, Used);
				Used = 0;
			}
			// Plain ASCII is copied in runs, leaving room for one sequence after the run.
			const TCHAR* const RunEnd = Current + FMath::Min<int64>(End - Current, BufferBytes - MaxSequenceBytes - Used);
			while (Current != RunEnd && *Current < 0x80)
			{
				Buffer[Used++] = static_cast<uint8>(*Current++);
			}
			if (Current == RunEnd)
			{
				continue;
			}
			uint32 CodePoint = *Current++;
			if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF && Current != End && *Current >= 0xDC00 && *Current <= 0xDFFF)
			{
				CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (*Current++ - 0xDC00);
			}
			else if (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)
			{
				CodePoint = 0xFFFD;
			}
			if (CodePoint < 0x800)
			{
				Buffer[Used++] = static_cast<uint8>(0xC0 | (CodePoint >> 6));
			}
			else if (CodePoint < 0x10000)
			{
				Buffer[Used++] = static_cast<uint8>(0xE0 | (CodePoint >> 12));
				Buffer[Used++] = static_cast<uint8>(0x80 | ((CodePoint >> 6) & 0x3F));
			}
			else
			{
				Buffer[Used++] = static_cast<uint8>(0xF0 | (CodePoint >> 18));
				Buffer[Used++] = static_cast<uint8>(0x80 | ((CodePoint >> 12) & 0x3F));
				Buffer[Used++] = static_cast<uint8>(0x80 | ((CodePoint >> 6) & 0x3F));
			}
			if (CodePoint >= 0x80)
			{
				Buffer[Used++] = static_cast<uint8>(0x80 | (CodePoint & 0x3F));
			}
		}
		if (Used > 0)
		{
			Stream->Serialize(Buffer, Used);
		}
	}
};
