#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"
#include <cstdlib>
#include <string>

namespace ESearchCase
{
	enum Type { CaseSensitive, IgnoreCase };
}

namespace ESearchDir
{
	enum Type { FromStart, FromEnd };
}

// C-string helpers of the engine on either character type. Numbers are parsed from their ASCII form.
template <typename CharType>
struct TCString
{
	using TCharType = TChar<CharType>;

	static int32 Strlen(const CharType* S) { return S ? static_cast<int32>(std::char_traits<CharType>::length(S)) : 0; }
	static int32 Strcmp(const CharType* A, const CharType* B)
	{
		for (;; ++A, ++B)
		{
			if (*A != *B) { return *A < *B ? -1 : 1; }
			if (!*A) { return 0; }
		}
	}
	static int32 Strncmp(const CharType* A, const CharType* B, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++A, ++B)
		{
			if (*A != *B) { return *A < *B ? -1 : 1; }
			if (!*A) { return 0; }
		}
		return 0;
	}
	static int32 Stricmp(const CharType* A, const CharType* B)
	{
		for (;; ++A, ++B)
		{
			const CharType LA = TCharType::ToLower(*A);
			const CharType LB = TCharType::ToLower(*B);
			if (LA != LB) { return LA < LB ? -1 : 1; }
			if (!LA) { return 0; }
		}
	}
	static int32 Strnicmp(const CharType* A, const CharType* B, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++A, ++B)
		{
			const CharType LA = TCharType::ToLower(*A);
			const CharType LB = TCharType::ToLower(*B);
			if (LA != LB) { return LA < LB ? -1 : 1; }
			if (!LA) { return 0; }
		}
		return 0;
	}
	static const CharType* Strstr(const CharType* Str, const CharType* Find)
	{
		const int32 FindLen = Strlen(Find);
		for (; *Str; ++Str)
		{
			if (Strncmp(Str, Find, FindLen) == 0) { return Str; }
		}
		return FindLen == 0 ? Str : nullptr;
	}
	static const CharType* Stristr(const CharType* Str, const CharType* Find)
	{
		const int32 FindLen = Strlen(Find);
		for (; *Str; ++Str)
		{
			if (Strnicmp(Str, Find, FindLen) == 0) { return Str; }
		}
		return FindLen == 0 ? Str : nullptr;
	}
	static const CharType* Strchr(const CharType* Str, CharType C)
	{
		for (; *Str; ++Str)
		{
			if (*Str == C) { return Str; }
		}
		return C == 0 ? Str : nullptr;
	}
	static const CharType* Strrchr(const CharType* Str, CharType C)
	{
		const CharType* Last = nullptr;
		for (; *Str; ++Str)
		{
			if (*Str == C) { Last = Str; }
		}
		return C == 0 ? Str : Last;
	}

	static int64 Strtoi64(const CharType* Str, CharType** End, int32 Base)
	{
		const std::string Narrow = ToNarrow(Str);
		char* NarrowEnd = nullptr;
		const long long Value = std::strtoll(Narrow.c_str(), &NarrowEnd, Base);
		if (End) { *End = const_cast<CharType*>(Str) + (NarrowEnd - Narrow.c_str()); }
		return Value;
	}
	static uint64 Strtoui64(const CharType* Str, CharType** End, int32 Base)
	{
		const std::string Narrow = ToNarrow(Str);
		char* NarrowEnd = nullptr;
		const unsigned long long Value = std::strtoull(Narrow.c_str(), &NarrowEnd, Base);
		if (End) { *End = const_cast<CharType*>(Str) + (NarrowEnd - Narrow.c_str()); }
		return Value;
	}
	// Out-of-range values wrap as the C library's conversion to int does on the engine's platforms.
	static int32 Strtoi(const CharType* Str, CharType** End, int32 Base) { return static_cast<int32>(Strtoi64(Str, End, Base)); }
	static int32 Atoi(const CharType* Str) { return static_cast<int32>(Strtoi64(Str, nullptr, 10)); }
	static int64 Atoi64(const CharType* Str) { return Strtoi64(Str, nullptr, 10); }
	static double Atod(const CharType* Str) { return std::strtod(ToNarrow(Str).c_str(), nullptr); }
	static float Atof(const CharType* Str) { return static_cast<float>(Atod(Str)); }

	// The engine's rule: an optional sign, then digits with at most one decimal point.
	static bool IsNumeric(const CharType* Str)
	{
		if (*Str == '-' || *Str == '+') { ++Str; }
		bool bHasDot = false;
		for (; *Str; ++Str)
		{
			if (*Str == '.')
			{
				if (bHasDot) { return false; }
				bHasDot = true;
			}
			else if (!TCharType::IsDigit(*Str))
			{
				return false;
			}
		}
		return true;
	}
	static bool ToBool(const CharType* Str)
	{
		static constexpr const char* TrueWords[] = {"True", "Yes", "On"};
		static constexpr const char* FalseWords[] = {"False", "No", "Off"};
		for (const char* Word : TrueWords) { if (EqualsAsciiIgnoreCase(Str, Word)) { return true; } }
		for (const char* Word : FalseWords) { if (EqualsAsciiIgnoreCase(Str, Word)) { return false; } }
		return Atoi(Str) != 0;
	}

private:
	// Only the leading run of ASCII is needed by the C number parsers.
	static std::string ToNarrow(const CharType* Str)
	{
		std::string Out;
		for (; *Str && static_cast<uint32>(*Str) < 0x80; ++Str) { Out.push_back(static_cast<char>(*Str)); }
		return Out;
	}
	static bool EqualsAsciiIgnoreCase(const CharType* Str, const char* Word)
	{
		for (; *Word; ++Str, ++Word)
		{
			if (TCharType::ToLower(*Str) != TChar<char>::ToLower(*Word)) { return false; }
		}
		return *Str == 0;
	}
};

using FCString = TCString<TCHAR>;
using FCStringAnsi = TCString<ANSICHAR>;
