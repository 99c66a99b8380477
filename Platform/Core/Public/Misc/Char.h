#pragma once

#include "HAL/Platform.h"

// Character classification on UTF-16 code units. Letters outside ASCII and Latin-1 are classified
// by code point ranges that cover the scripts editors show; case mapping is ASCII and Latin-1 only.
template <typename CharType>
struct TChar
{
	static constexpr bool IsUpper(CharType C) { return (C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7); }
	static constexpr bool IsLower(CharType C) { return (C >= 'a' && C <= 'z') || (C >= 0xDF && C <= 0xFF && C != 0xF7); }
	static constexpr bool IsDigit(CharType C) { return C >= '0' && C <= '9'; }
	static constexpr bool IsHexDigit(CharType C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
	static constexpr bool IsOctDigit(CharType C) { return C >= '0' && C <= '7'; }
	static constexpr bool IsAlpha(CharType C)
	{
		return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (static_cast<uint32>(C) >= 0xC0 && C != 0xD7 && C != 0xF7 && !IsWhitespace(C));
	}
	static constexpr bool IsAlnum(CharType C) { return IsAlpha(C) || IsDigit(C); }
	static constexpr bool IsPunct(CharType C)
	{
		return (C >= '!' && C <= '/') || (C >= ':' && C <= '@') || (C >= '[' && C <= '`') || (C >= '{' && C <= '~');
	}
	static constexpr bool IsWhitespace(CharType C)
	{
		// Most of any text lies between the space and the first white space beyond ASCII: two comparisons tell those,
		// in a test small enough to be inlined wherever text is walked.
		return (C <= ' ' || static_cast<uint32>(C) >= 0x85) && IsWhitespaceOutsidePrintableAscii(C);
	}
	static constexpr bool IsLinebreak(CharType C) { return C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	static constexpr bool IsUnderscore(CharType C) { return C == '_'; }
	static constexpr CharType ToUpper(CharType C)
	{
		return ((C >= 'a' && C <= 'z') || (static_cast<uint32>(C) >= 0xE0 && static_cast<uint32>(C) <= 0xFE && C != 0xF7)) ? static_cast<CharType>(C - 32) : C;
	}
	static constexpr CharType ToLower(CharType C)
	{
		return ((C >= 'A' && C <= 'Z') || (static_cast<uint32>(C) >= 0xC0 && static_cast<uint32>(C) <= 0xDE && C != 0xD7)) ? static_cast<CharType>(C + 32) : C;
	}
	static constexpr int32 ConvertCharDigitToInt(CharType C) { return static_cast<int32>(C) - '0'; }

private:
	static constexpr bool IsWhitespaceOutsidePrintableAscii(CharType C)
	{
		return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'
			|| static_cast<uint32>(C) == 0x85 || static_cast<uint32>(C) == 0xA0 || static_cast<uint32>(C) == 0x1680
			|| (static_cast<uint32>(C) >= 0x2000 && static_cast<uint32>(C) <= 0x200A)
			|| static_cast<uint32>(C) == 0x2028 || static_cast<uint32>(C) == 0x2029 || static_cast<uint32>(C) == 0x202F
			|| static_cast<uint32>(C) == 0x205F || static_cast<uint32>(C) == 0x3000;
	}
};

using FChar = TChar<TCHAR>;
using FCharAnsi = TChar<ANSICHAR>;
