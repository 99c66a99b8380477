#pragma once

#include "CoreTypes.h"
#include <string>

namespace UE::Core
{
	// UTF-16 <-> UTF-8; unpaired surrogates and malformed bytes become U+FFFD.
	CORE_API std::string Utf16ToUtf8(const TCHAR* Str, int32 Len);
	CORE_API std::u16string Utf8ToUtf16(const ANSICHAR* Str, int32 Len);
	// ANSI text as the engine converts it: each byte widens to the TCHAR of the same value; a TCHAR above
	// 0x7F narrows to '?'.
	CORE_API std::u16string AnsiToUtf16(const ANSICHAR* Str, int32 Len);
	CORE_API std::string Utf16ToAnsi(const TCHAR* Str, int32 Len);
}

class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source) : Converted(Source ? UE::Core::Utf16ToUtf8(Source, static_cast<int32>(std::char_traits<TCHAR>::length(Source))) : std::string()) {}
	FTCHARToUTF8(const TCHAR* Source, int32 SourceLen) : Converted(Source ? UE::Core::Utf16ToUtf8(Source, SourceLen) : std::string()) {}
	const ANSICHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::string Converted;
};

class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source) : Converted(Source ? UE::Core::Utf8ToUtf16(Source, static_cast<int32>(std::char_traits<char>::length(Source))) : std::u16string()) {}
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen) : Converted(Source ? UE::Core::Utf8ToUtf16(Source, SourceLen) : std::u16string()) {}
	const TCHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::u16string Converted;
};

class FTCHARToANSI
{
public:
	explicit FTCHARToANSI(const TCHAR* Source) : Converted(Source ? UE::Core::Utf16ToAnsi(Source, static_cast<int32>(std::char_traits<TCHAR>::length(Source))) : std::string()) {}
	FTCHARToANSI(const TCHAR* Source, int32 SourceLen) : Converted(Source ? UE::Core::Utf16ToAnsi(Source, SourceLen) : std::string()) {}
	const ANSICHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::string Converted;
};

class FANSIToTCHAR
{
public:
	explicit FANSIToTCHAR(const ANSICHAR* Source) : Converted(Source ? UE::Core::AnsiToUtf16(Source, static_cast<int32>(std::char_traits<char>::length(Source))) : std::u16string()) {}
	FANSIToTCHAR(const ANSICHAR* Source, int32 SourceLen) : Converted(Source ? UE::Core::AnsiToUtf16(Source, SourceLen) : std::u16string()) {}
	const TCHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::u16string Converted;
};

#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get())
#define TCHAR_TO_ANSI(Str) (FTCHARToANSI((const TCHAR*)(Str)).Get())
#define ANSI_TO_TCHAR(Str) (FANSIToTCHAR((const ANSICHAR*)(Str)).Get())
