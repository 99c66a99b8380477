#include "Providers/OrlixAIKeptText.h"

namespace
{
	/** Units measured between the checks that may stop the measure early; few enough that a part's count fits 16 bits. */
	constexpr int32 MeasureChunkUnits = 256;
	/** Units encoded per step into a buffer on the stack, then appended to the kept string (which has its room). */
	constexpr int32 EncodeChunkUnits = 256;
	/** Units told apart as ASCII at once. */
	constexpr int32 GroupUnits = 8;

	/** Whether a unit would not read back from UTF-8 as itself: NUL, a surrogate, U+FFFE or U+FFFF. */
	FORCEINLINE bool IsUnkeptUnit(uint16 Unit)
	{
		// NUL, U+FFFE and U+FFFF are the three units below 3 once 2 is added (modulo 2^16).
		return static_cast<uint16>(Unit + 2) < 3 || (Unit & 0xF800) == 0xD800;
	}

	/** Writes one unit that is not unkept (at most three bytes) at Out; returns the byte after it. */
	FORCEINLINE UTF8CHAR* EncodeUnit(uint32 Unit, UTF8CHAR* Out)
	{
		if (Unit < 0x80)
		{
			*Out++ = static_cast<UTF8CHAR>(Unit);
		}
		else if (Unit < 0x800)
		{
			*Out++ = static_cast<UTF8CHAR>(0xC0 | (Unit >> 6));
			*Out++ = static_cast<UTF8CHAR>(0x80 | (Unit & 0x3F));
		}
		else
		{
			*Out++ = static_cast<UTF8CHAR>(0xE0 | (Unit >> 12));
			*Out++ = static_cast<UTF8CHAR>(0x80 | ((Unit >> 6) & 0x3F));
			*Out++ = static_cast<UTF8CHAR>(0x80 | (Unit & 0x3F));
		}
		return Out;
	}

	/**
	 * Writes Count units at Out in UTF-8; returns the bytes written, or INDEX_NONE at the first unkept unit. Text is
	 * mostly ASCII: eight units at a time, a group of ASCII other than NUL is written byte for byte (fixed-length loops
	 * the compiler turns into a few vector instructions), any other group and the last units unit by unit.
	 */
	int32 EncodeUnits(const TCHAR* Units, int32 Count, UTF8CHAR* Out)
	{
		UTF8CHAR* Next = Out;
		int32 Index = 0;
		for (; Index + GroupUnits <= Count; Index += GroupUnits)
		{
			const TCHAR* const Group = Units + Index;
			// A unit from 1 to 0x7F is below 0x7F once 1 is taken from it (modulo 2^16); NUL wraps to the top.
			bool bPlainAscii = true;
			for (int32 Offset = 0; Offset < GroupUnits; ++Offset)
			{
				bPlainAscii &= static_cast<uint16>(Group[Offset] - 1) < 0x7F;
			}
			if (bPlainAscii)
			{
				for (int32 Offset = 0; Offset < GroupUnits; ++Offset)
				{
					Next[Offset] = static_cast<UTF8CHAR>(Group[Offset]);
				}
				Next += GroupUnits;
				continue;
			}
			for (int32 Offset = 0; Offset < GroupUnits; ++Offset)
			{
				if (IsUnkeptUnit(Group[Offset]))
				{
					return INDEX_NONE;
				}
				Next = EncodeUnit(Group[Offset], Next);
			}
		}
		for (; Index < Count; ++Index)
		{
			if (IsUnkeptUnit(Units[Index]))
			{
				return INDEX_NONE;
			}
			Next = EncodeUnit(Units[Index], Next);
		}
		return static_cast<int32>(Next - Out);
	}
}

bool OrlixAIKeptText::TryEncodeUtf8(FStringView Text, FUtf8String& OutUtf8)
{
	const TCHAR* const Units = Text.GetData();
	const int32 Len = Text.Len();
	if (Len == 0)
	{
		return false;
	}
	// The UTF-8 form's length first, a part at a time in 16-bit arithmetic (a loop without branches that the compiler
	// widens to many units a step); text mostly of characters that take three bytes (Chinese, Japanese) stops here, once
	// that form could not be the smaller even if every unit left were ASCII.
	int32 Utf8Len = 0;
	for (int32 Start = 0; Start < Len; Start += MeasureChunkUnits)
	{
		const int32 End = FMath::Min(Start + MeasureChunkUnits, Len);
		uint16 ExtraBytes = 0;
		for (int32 Index = Start; Index < End; ++Index)
		{
			const uint16 Unit = static_cast<uint16>(Units[Index]);
			ExtraBytes += static_cast<uint16>(Unit >= 0x80) + static_cast<uint16>(Unit >= 0x800);
		}
		Utf8Len += (End - Start) + ExtraBytes;
		if (Utf8Len + (Len - End) >= 2 * Len)
		{
			return false;
		}
	}
	// Then the kept copy is written at that length; the encoding stops at a unit that would not read back.
	OutUtf8.Reset(Utf8Len);
	UTF8CHAR Chunk[EncodeChunkUnits * 3];
	for (int32 Start = 0; Start < Len; Start += EncodeChunkUnits)
	{
		const int32 Bytes = EncodeUnits(Units + Start, FMath::Min(EncodeChunkUnits, Len - Start), Chunk);
		if (Bytes == INDEX_NONE)
		{
			return false;
		}
		OutUtf8.Append(Chunk, Bytes);
	}
	return true;
}

TSharedRef<FJsonValue> OrlixAIKeptText::MakeStringValue(FStringView Text)
{
	FUtf8String Utf8;
	if (TryEncodeUtf8(Text, Utf8))
	{
		return MakeShared<TJsonValueString<UTF8CHAR>>(MoveTemp(Utf8));
	}
	return MakeShared<FJsonValueString>(FString(Text));
}

const TSharedRef<FJsonValue>& OrlixAIKeptText::BlockTypeValue(EBlockType Type)
{
	static const TSharedRef<FJsonValue> TypeValues[] = {
		MakeShared<FJsonValueString>(TEXT("text")), MakeShared<FJsonValueString>(TEXT("thinking")), MakeShared<FJsonValueString>(TEXT("tool_use"))};
	return TypeValues[static_cast<uint8>(Type)];
}
