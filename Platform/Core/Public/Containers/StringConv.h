#pragma once

#include "CoreTypes.h"
#include <string>

namespace UE::Core
{
	// UTF-16 <-> UTF-8; unpaired surrogates and malformed bytes become U+FFFD.
	CORE_API std::string Utf16ToUtf8(const TCHAR* Str, int32 Len);
	// The same into Dest, which has room for Len * 3 bytes (the most one UTF-16 unit takes); returns the bytes written.
	CORE_API int32 Utf16ToUtf8(const TCHAR* Str, int32 Len, ANSICHAR* Dest);
	CORE_API std::u16string Utf8ToUtf16(const ANSICHAR* Str, int32 Len);
	// ANSI text as the engine converts it: each byte widens to the TCHAR of the same value; a TCHAR above
	// 0x7F narrows to '?'.
	CORE_API std::u16string AnsiToUtf16(const ANSICHAR* Str, int32 Len);
	CORE_API std::string Utf16ToAnsi(const TCHAR* Str, int32 Len);
}

#define DEFAULT_STRING_CONVERSION_SIZE 128u

namespace UE::Core::Private
{
	// TCHAR text to UTF-8 bytes.
	class FTCHARToUTF8_Convert
	{
	public:
		typedef TCHAR FromType;
		typedef ANSICHAR ToType;

		static std::string Convert(const FromType* Source, int32 SourceLen) { return Utf16ToUtf8(Source, SourceLen); }
	};

	struct FNoLegacyFromType;

	// A converter's LegacyFromType, the other character type it takes, if it has one.
	template <typename ConverterType>
	struct TLegacyFromType
	{
		using Type = FNoLegacyFromType;
	};
	template <typename ConverterType>
		requires requires { typename ConverterType::LegacyFromType; }
	struct TLegacyFromType<ConverterType>
	{
		using Type = typename ConverterType::LegacyFromType;
	};
}

// UTF-8 text to TCHARs; it also takes the bytes as ANSICHARs, as UTF-8 text is most often held.
class FUTF8ToTCHAR_Convert
{
public:
	typedef ANSICHAR LegacyFromType;
	typedef UTF8CHAR FromType;
	typedef TCHAR ToType;

	static std::u16string Convert(const FromType* Source, int32 SourceLen)
	{
		return UE::Core::Utf8ToUtf16(reinterpret_cast<const ANSICHAR*>(Source), SourceLen);
	}
};

// Converts a string of the converter's FromType to its ToType. A null source gives a null Get(); a source given with
// its length is converted as far as that length, less a terminator it ends with.
template <typename Converter, int32 DefaultConversionSize = DEFAULT_STRING_CONVERSION_SIZE>
class TStringConversion : private Converter
{
	typedef typename Converter::FromType FromType;
	typedef typename Converter::ToType ToType;
	using LegacyFromType = typename UE::Core::Private::TLegacyFromType<Converter>::Type;

public:
	TStringConversion(TStringConversion&&) = delete;
	TStringConversion(const TStringConversion&) = delete;
	TStringConversion& operator=(TStringConversion&&) = delete;
	TStringConversion& operator=(const TStringConversion&) = delete;

	template <typename SrcBufferType>
		requires(std::is_same_v<SrcBufferType, FromType>)
	[[nodiscard]] explicit TStringConversion(const SrcBufferType* Source)
		: TStringConversion(Source, Source ? static_cast<int32>(std::char_traits<FromType>::length(Source)) : 0)
	{
	}
	[[nodiscard]] explicit TStringConversion(const LegacyFromType* Source)
		: TStringConversion(reinterpret_cast<const FromType*>(Source))
	{
	}

	template <typename SrcBufferType>
		requires(std::is_same_v<SrcBufferType, FromType>)
	[[nodiscard]] TStringConversion(const SrcBufferType* Source, int32 SourceLen)
		: bIsNull(Source == nullptr)
	{
		if (Source)
		{
			const bool bTerminated = SourceLen > 0 && Source[SourceLen - 1] == 0;
			Converted = Converter::Convert(Source, bTerminated ? SourceLen - 1 : SourceLen);
		}
	}
	[[nodiscard]] TStringConversion(const LegacyFromType* Source, int32 SourceLen)
		: TStringConversion(reinterpret_cast<const FromType*>(Source), SourceLen)
	{
	}

	[[nodiscard]] FORCEINLINE const ToType* Get() const { return bIsNull ? nullptr : Converted.c_str(); }
	[[nodiscard]] FORCEINLINE int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::basic_string<ToType> Converted;
	bool bIsNull = true;
};

using FTCHARToUTF8 = TStringConversion<UE::Core::Private::FTCHARToUTF8_Convert>;
using FUTF8ToTCHAR = TStringConversion<FUTF8ToTCHAR_Convert>;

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

#define TCHAR_TO_UTF8(Str) ((ANSICHAR*)FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) ((TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get())
#define TCHAR_TO_ANSI(Str) (FTCHARToANSI((const TCHAR*)(Str)).Get())
#define ANSI_TO_TCHAR(Str) (FANSIToTCHAR((const ANSICHAR*)(Str)).Get())
