/*
 * Makes, reads and prints GUIDs held as four 32-bit words, A to D. New ones take their bits from a
 * per-thread block of OpenSSL random bytes and are then stamped as version 4. Parsing picks a
 * format from the length of the text, checks the punctuation at fixed positions and reads the hex
 * digits between, and the caller's GUID is written only once the whole text has matched. Printing
 * appends the same layouts, so text written in one format can be read back with ParseExact in that
 * format.
 */
#include "Misc/Guid.h"
#include "CoreMinimal.h"
#include <openssl/rand.h>
#include <pthread.h>
#include <atomic>
#include <cstring>

namespace
{
	/** Counts forks, so that a child never hands out the random bytes its parent drew before the fork. */
	std::atomic<uint32> GGuidForkGeneration{0};

	/**
	 * The random words of a new GUID, from bytes OpenSSL gives a block at a time: one call per GUID cost a system
	 * call each, and node text makes one GUID per pin. Bytes handed out are wiped from the block.
	 */
	void DrawGuidRandomWords(uint32 (&OutWords)[4])
	{
		// Registered once per process, by the first thread to draw. Only the third handler is set,
		// which runs in the child, so the parent's count stays as it was and its blocks stay
		// usable.
		static const int AtForkRegistered = pthread_atfork(nullptr, nullptr, [] { GGuidForkGeneration.fetch_add(1, std::memory_order_relaxed); });
		(void)AtForkRegistered;
		struct FRandomBlock
		{
			uint8 Bytes[4096];
			// Starts as fully used, so the first draw on each thread fills the block before
			// reading from it.
			int32 Used = sizeof(Bytes);
			uint32 Generation = 0;
		};
		thread_local FRandomBlock Block;
		const uint32 Generation = GGuidForkGeneration.load(std::memory_order_relaxed);
		// One fill serves 4096 / 16 = 256 draws; the next finds Used at 4096 and refills. A fork
		// copies the thread's block into the child, where the changed generation forces a refill
		// before any of the copied bytes are used.
		if (Block.Used + static_cast<int32>(sizeof(OutWords)) > static_cast<int32>(sizeof(Block.Bytes)) || Block.Generation != Generation)
		{
			const int Ok = RAND_bytes(Block.Bytes, sizeof(Block.Bytes));
			check(Ok == 1);
			Block.Used = 0;
			Block.Generation = Generation;
		}
		std::memcpy(OutWords, Block.Bytes + Block.Used, sizeof(OutWords));
		std::memset(Block.Bytes + Block.Used, 0, sizeof(OutWords));
		Block.Used += sizeof(OutWords);
	}

	// Reads Count hex digits at Start; false when any is not a hex digit.
	bool ReadHex(const FString& Text, int32 Start, int32 Count, uint32& OutValue)
	{
		// The value of each ASCII unit as a hexadecimal digit, NotADigit for the others.
		constexpr uint8 NotADigit = 0xFF;
		// The struct lets the lambda below return the table by value, which a plain array does not
		// allow.
		struct FDigitValues
		{
			uint8 Values[128];
		};
		static const FDigitValues DigitValues = []
		{
			FDigitValues Table;
			for (int32 Unit = 0; Unit < 128; ++Unit)
			{
				Table.Values[Unit] = Unit >= '0' && Unit <= '9' ? Unit - '0' : Unit >= 'a' && Unit <= 'f' ? Unit - 'a' + 10 : Unit >= 'A' && Unit <= 'F' ? Unit - 'A' + 10 : NotADigit;
			}
			return Table;
		}();
		// The caller has checked the length: the digits are read where they stand.
		const TCHAR* Chars = *Text;
		// Digits are added to this as they are read, so after a failure it holds the part before
		// the bad digit and must be ignored.
		OutValue = 0;
		for (int32 Index = Start; Index < Start + Count; ++Index)
		{
			const TCHAR C = Chars[Index];
			// Units from 128 up have no entry in the table, so they are turned away before the
			// lookup.
			const uint8 Digit = C < 128 ? DigitValues.Values[C] : NotADigit;
			if (Digit == NotADigit)
			{
				return false;
			}
			// Each digit moves the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 =
			// 31. Eight digits fill the word; a ninth would push out the first.
			OutValue = (OutValue << 4) | Digit;
		}
		return true;
	}

	// The keys are indexes into Text and are not tested against its length, so callers must have
	// checked that first, as ParseExact does.
	bool HasCharsAt(const FString& Text, std::initializer_list<TPair<int32, TCHAR>> Expected)
	{
		for (const TPair<int32, TCHAR>& Entry : Expected)
		{
			if (Text[Entry.Key] != Entry.Value)
			{
				return false;
			}
		}
		return true;
	}

	// Reads the 32 digits of the hyphenated forms, whose groups start at Offset.
	bool ReadHyphenated(const FString& Text, int32 Offset, FGuid& Out)
	{
		// The 8-4-4-4-12 groups do not line up with the four words: B joins the second and third
		// groups, C joins the fourth with the first four digits of the last, and D is the final
		// eight digits.
		uint32 B1, B2, C1, C2, D;
		if (!HasCharsAt(Text, {{Offset + 8, '-'}, {Offset + 13, '-'}, {Offset + 18, '-'}, {Offset + 23, '-'}}) || !ReadHex(Text, Offset, 8, Out.A)
			|| !ReadHex(Text, Offset + 9, 4, B1) || !ReadHex(Text, Offset + 14, 4, B2) || !ReadHex(Text, Offset + 19, 4, C1)
			|| !ReadHex(Text, Offset + 24, 4, C2) || !ReadHex(Text, Offset + 28, 8, D))
		{
			return false;
		}
		// Groups "1234" and "5678" give 0x12345678.
		Out.B = (B1 << 16) | B2;
		Out.C = (C1 << 16) | C2;
		Out.D = D;
		return true;
	}

	// Needs a text of exactly 68 units, since it reads at fixed positions up to 67. Out may be
	// partly filled when it returns false.
	bool ReadHexValuesInBraces(const FString& Text, FGuid& Out)
	{
		// {0xAAAAAAAA,0xBBBB,0xBBBB,{0xCC,0xCC,0xCC,0xCC,0xDD,0xDD,0xDD,0xDD}}
		if (!HasCharsAt(Text, {{0, '{'}, {1, '0'}, {2, 'x'}, {11, ','}, {12, '0'}, {13, 'x'}, {18, ','}, {19, '0'}, {20, 'x'}, {25, ','}, {26, '{'}, {67, '}'}, {66, '}'}}))
		{
			return false;
		}
		uint32 B1, B2;
		if (!ReadHex(Text, 3, 8, Out.A) || !ReadHex(Text, 14, 4, B1) || !ReadHex(Text, 21, 4, B2))
		{
			return false;
		}
		Out.B = (B1 << 16) | B2;
		uint32 Bytes[8];
		for (int32 Index = 0; Index < 8; ++Index)
		{
			// Each byte such as "0xCC," takes five units from position 27 on. The last one starts
			// at 62, has its digits at 64 and 65, and is followed at 66 by the inner closing brace
			// instead of a comma.
			const int32 Start = 27 + Index * 5;
			const TCHAR Separator = Index == 7 ? '}' : ',';
			if (!HasCharsAt(Text, {{Start, '0'}, {Start + 1, 'x'}, {Start + 4, Separator}}) || !ReadHex(Text, Start + 2, 2, Bytes[Index]))
			{
				return false;
			}
		}
		Out.C = (Bytes[0] << 24) | (Bytes[1] << 16) | (Bytes[2] << 8) | Bytes[3];
		Out.D = (Bytes[4] << 24) | (Bytes[5] << 16) | (Bytes[6] << 8) | Bytes[7];
		return true;
	}
}

// Text in no known format gives an invalid GUID and no error; callers who must tell the difference
// use Parse.
FGuid::FGuid(const FString& InGuidStr)
{
	if (!Parse(InGuidStr, *this))
	{
		Invalidate();
	}
}

FGuid FGuid::NewGuid()
{
	uint32 Words[4];
	DrawGuidRandomWords(Words);
	FGuid Result(Words[0], Words[1], Words[2], Words[3]);
	// Version 4 in the top nibble of the third group, the RFC 4122 variant in the top bits of the fourth.
	Result.B = (Result.B & 0xffff0fff) | 0x00004000;
	// The fourth group is the upper half of C. Its top two bits become binary 10, so its first
	// digit prints as 8, 9, A or B. With the four version bits in B also fixed, 122 random bits
	// remain.
	Result.C = (Result.C & 0x3fffffff) | 0x80000000;
	return Result;
}

// The length alone tells the formats apart, except at 38: 32 digits, plus four hyphens makes 36,
// plus a pair of brackets makes 38, while three hyphens make 35.
bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	switch (GuidString.Len())
	{
	case 32: return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
	case 36: return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
	case 38:
		// Text that starts with neither bracket also goes to the parentheses format and is refused
		// there.
		return ParseExact(GuidString, GuidString.StartsWith(TEXT("{")) ? EGuidFormats::DigitsWithHyphensInBraces : EGuidFormats::DigitsWithHyphensInParentheses, OutGuid);
	case 68: return ParseExact(GuidString, EGuidFormats::HexValuesInBraces, OutGuid);
	case 35: return ParseExact(GuidString, EGuidFormats::UniqueObjectGuid, OutGuid);
	default: return false;
	}
}

// Each case tests the length first, because the checks after it index into the text without bounds
// tests. The upper and lower case formats share a branch, as ReadHex takes both cases.
bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	FGuid Result;
	bool bOk = false;
	const int32 Len = GuidString.Len();
	switch (Format)
	{
	case EGuidFormats::Digits:
	case EGuidFormats::DigitsLower:
		bOk = Len == 32 && ReadHex(GuidString, 0, 8, Result.A) && ReadHex(GuidString, 8, 8, Result.B) && ReadHex(GuidString, 16, 8, Result.C)
			&& ReadHex(GuidString, 24, 8, Result.D);
		break;
	case EGuidFormats::DigitsWithHyphens:
	case EGuidFormats::DigitsWithHyphensLower:
		bOk = Len == 36 && ReadHyphenated(GuidString, 0, Result);
		break;
	case EGuidFormats::DigitsWithHyphensInBraces:
		bOk = Len == 38 && HasCharsAt(GuidString, {{0, '{'}, {37, '}'}}) && ReadHyphenated(GuidString, 1, Result);
		break;
	case EGuidFormats::DigitsWithHyphensInParentheses:
		bOk = Len == 38 && HasCharsAt(GuidString, {{0, '('}, {37, ')'}}) && ReadHyphenated(GuidString, 1, Result);
		break;
	case EGuidFormats::HexValuesInBraces:
		bOk = Len == 68 && ReadHexValuesInBraces(GuidString, Result);
		break;
	case EGuidFormats::UniqueObjectGuid:
		// Four groups of eight digits, with a hyphen between, start at 0, 9, 18 and 27.
		bOk = Len == 35 && HasCharsAt(GuidString, {{8, '-'}, {17, '-'}, {26, '-'}}) && ReadHex(GuidString, 0, 8, Result.A)
			&& ReadHex(GuidString, 9, 8, Result.B) && ReadHex(GuidString, 18, 8, Result.C) && ReadHex(GuidString, 27, 8, Result.D);
		break;
	}
	if (bOk)
	{
		// Copied only now, so a failed parse leaves the caller's value as it was.
		OutGuid = Result;
	}
	return bOk;
}

namespace
{
	/** The digits form ("%08X" four times) written directly: node text holds one per pin and link. */
	void AppendGuidDigits(FString& Out, uint32 A, uint32 B, uint32 C, uint32 D)
	{
		static constexpr TCHAR HexDigits[] = TEXT("0123456789ABCDEF");
		// No room for a terminator is needed, as the units are appended by count.
		TCHAR Digits[32];
		const uint32 Words[] = {A, B, C, D};
		for (int32 Word = 0; Word < 4; ++Word)
		{
			for (int32 Nibble = 0; Nibble < 8; ++Nibble)
			{
				// Nibble 0 is the highest, shifted down by 28 bits. For the word 0x1234ABCD,
				// nibble 4 is shifted by 12, which leaves 0x1234A, and the mask keeps A.
				Digits[Word * 8 + Nibble] = HexDigits[(Words[Word] >> (28 - 4 * Nibble)) & 0xF];
			}
		}
		Out.AppendChars(Digits, 32);
	}
}

// Adds to Out without clearing it, so a GUID can be written into the middle of a longer text.
void FGuid::AppendString(FString& Out, EGuidFormats Format) const
{
	switch (Format)
	{
	case EGuidFormats::DigitsLower:
		Out.Appendf(TEXT("%08x%08x%08x%08x"), A, B, C, D);
		break;
	case EGuidFormats::DigitsWithHyphens:
		// The last group of twelve digits is the low half of C followed directly by D, the same
		// split that ReadHyphenated undoes.
		Out.Appendf(TEXT("%08X-%04X-%04X-%04X-%04X%08X"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
		break;
	case EGuidFormats::DigitsWithHyphensLower:
		Out.Appendf(TEXT("%08x-%04x-%04x-%04x-%04x%08x"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
		break;
	case EGuidFormats::DigitsWithHyphensInBraces:
		Out.Appendf(TEXT("{%08X-%04X-%04X-%04X-%04X%08X}"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
		break;
	case EGuidFormats::DigitsWithHyphensInParentheses:
		Out.Appendf(TEXT("(%08X-%04X-%04X-%04X-%04X%08X)"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
		break;
	case EGuidFormats::HexValuesInBraces:
		Out.Appendf(TEXT("{0x%08X,0x%04X,0x%04X,{0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X}}"), A, B >> 16, B & 0xFFFF,
			C >> 24, (C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF, D >> 24, (D >> 16) & 0xFF, (D >> 8) & 0xFF, D & 0xFF);
		break;
	case EGuidFormats::UniqueObjectGuid:
		Out.Appendf(TEXT("%08X-%08X-%08X-%08X"), A, B, C, D);
		break;
	case EGuidFormats::Digits:
	default:
		AppendGuidDigits(Out, A, B, C, D);
		break;
	}
}
