#pragma once

#include "CoreTypes.h"
#include <cstddef>
#include <type_traits>

// Compile-time checks of printf-style formats, as the engine makes them for FString::Printf, Appendf and UE_LOG:
// the format must be a TCHAR array literal, and each conversion must fit its argument's type.
//   %d %i            int32 or a smaller integral type, or an enumeration of up to 4 bytes
//   %u %x %X %o      uint32 or a smaller unsigned type, or an enumeration of up to 4 bytes
//   %lld %lli        64-bit integral; %llu %llx %llX %llo the same
//   %f %F %e %E %g %G  float or double
//   %s               const TCHAR* (pass *String, not the FString); %hs a narrow const ANSICHAR*
//   %c               TCHAR or ANSICHAR
//   %p               a pointer
//   %%               a percent sign
// Flags "-+ #0", a width and a precision (digits, or * taking an int32 argument) may precede the conversion.
// A failed check stops compilation at a call to one of the FormatStringSan_* functions below, whose name says why.
namespace UE::Core::Private::FormatStringSan
{
	enum EArgClass : uint32
	{
		ArgInt32 = 1u << 0,
		ArgUInt32 = 1u << 1,
		ArgInt64 = 1u << 2,
		ArgFloating = 1u << 3,
		ArgWideString = 1u << 4,
		ArgNarrowString = 1u << 5,
		ArgCharacter = 1u << 6,
		ArgPointer = 1u << 7,
	};

	// The conversions an argument of type T may fill.
	template <typename T>
	consteval uint32 ClassesOf()
	{
		using FType = std::remove_cv_t<T>;
		if constexpr (std::is_same_v<FType, const TCHAR*> || std::is_same_v<FType, TCHAR*>)
		{
			return ArgWideString | ArgPointer;
		}
		else if constexpr (std::is_same_v<FType, const ANSICHAR*> || std::is_same_v<FType, ANSICHAR*>)
		{
			return ArgNarrowString | ArgPointer;
		}
		else if constexpr (std::is_pointer_v<FType> || std::is_null_pointer_v<FType>)
		{
			return ArgPointer;
		}
		else if constexpr (std::is_floating_point_v<FType>)
		{
			return ArgFloating;
		}
		else if constexpr (std::is_enum_v<FType>)
		{
			return sizeof(FType) <= 4 ? (ArgInt32 | ArgUInt32) : ArgInt64;
		}
		else if constexpr (std::is_integral_v<FType>)
		{
			const uint32 Character = std::is_same_v<FType, TCHAR> || std::is_same_v<FType, ANSICHAR> ? ArgCharacter : 0u;
			if constexpr (sizeof(FType) == 8)
			{
				return ArgInt64;
			}
			else if constexpr (std::is_unsigned_v<FType>)
			{
				return ArgInt32 | ArgUInt32 | Character;
			}
			else
			{
				return ArgInt32 | Character;
			}
		}
		else
		{
			return 0u;
		}
	}

	// Each is not constexpr: reaching one during the check is the compile error, and its name the message.
	inline void FormatStringSan_FormatEndsInsideAConversion() {}
	inline void FormatStringSan_UnknownConversionOrLengthModifier() {}
	inline void FormatStringSan_NotEnoughArguments() {}
	inline void FormatStringSan_TooManyArguments() {}
	inline void FormatStringSan_StarWidthOrPrecisionNeedsInt32() {}
	inline void FormatStringSan_DNeedsInt32OrSmallerIntegral() {}
	inline void FormatStringSan_UNeedsUInt32OrSmallerUnsigned() {}
	inline void FormatStringSan_LLNeeds64BitIntegral() {}
	inline void FormatStringSan_FNeedsFloatOrDouble() {}
	inline void FormatStringSan_SNeedsTCHARPointer() {}
	inline void FormatStringSan_HSNeedsANSICHARPointer() {}
	inline void FormatStringSan_CNeedsCharacter() {}
	inline void FormatStringSan_PNeedsPointer() {}
	inline void FormatStringSan_ArgumentTypeCannotBeFormatted() {}

	constexpr bool IsDigit(TCHAR Char)
	{
		return Char >= '0' && Char <= '9';
	}

	// Takes the next argument for a conversion that needs one of Accepted; false when there is none left.
	consteval bool TakeArgument(const uint32* Classes, int32 NumArgs, int32& NextArg, uint32 Accepted)
	{
		if (NextArg >= NumArgs)
		{
			FormatStringSan_NotEnoughArguments();
			return false;
		}
		return (Classes[NextArg++] & Accepted) != 0;
	}

	consteval void CheckConversion(TCHAR Conversion, int32 NumL, bool bNarrow, const uint32* Classes, int32 NumArgs, int32& NextArg)
	{
		const bool bPlain = NumL == 0 && !bNarrow;
		switch (Conversion)
		{
		case 'd':
		case 'i':
			if (NumL == 2 && !bNarrow)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgInt64))
				{
					FormatStringSan_LLNeeds64BitIntegral();
				}
				return;
			}
			if (bPlain)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgInt32))
				{
					FormatStringSan_DNeedsInt32OrSmallerIntegral();
				}
				return;
			}
			break;
		case 'u':
		case 'x':
		case 'X':
		case 'o':
			if (NumL == 2 && !bNarrow)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgInt64))
				{
					FormatStringSan_LLNeeds64BitIntegral();
				}
				return;
			}
			if (bPlain)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgUInt32))
				{
					FormatStringSan_UNeedsUInt32OrSmallerUnsigned();
				}
				return;
			}
			break;
		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
			if (bPlain)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgFloating))
				{
					FormatStringSan_FNeedsFloatOrDouble();
				}
				return;
			}
			break;
		case 's':
			if (bPlain)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgWideString))
				{
					FormatStringSan_SNeedsTCHARPointer();
				}
				return;
			}
			if (bNarrow && NumL == 0)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgNarrowString))
				{
					FormatStringSan_HSNeedsANSICHARPointer();
				}
				return;
			}
			break;
		case 'c':
			if (bPlain)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgCharacter))
				{
					FormatStringSan_CNeedsCharacter();
				}
				return;
			}
			break;
		case 'p':
			if (bPlain)
			{
				if (!TakeArgument(Classes, NumArgs, NextArg, ArgPointer))
				{
					FormatStringSan_PNeedsPointer();
				}
				return;
			}
			break;
		default:
			break;
		}
		FormatStringSan_UnknownConversionOrLengthModifier();
	}

	// Skips a width or a precision: digits, or a * that takes an int32 argument.
	consteval void SkipCount(const TCHAR* Format, int32 Len, int32& Pos, const uint32* Classes, int32 NumArgs, int32& NextArg)
	{
		if (Pos < Len && Format[Pos] == '*')
		{
			if (!TakeArgument(Classes, NumArgs, NextArg, ArgInt32))
			{
				FormatStringSan_StarWidthOrPrecisionNeedsInt32();
			}
			++Pos;
			return;
		}
		while (Pos < Len && IsDigit(Format[Pos]))
		{
			++Pos;
		}
	}

	// Walks the format and checks every conversion against the argument classes in order.
	consteval void CheckFormat(const TCHAR* Format, int32 Len, const uint32* Classes, int32 NumArgs)
	{
		for (int32 Index = 0; Index < NumArgs; ++Index)
		{
			if (Classes[Index] == 0)
			{
				FormatStringSan_ArgumentTypeCannotBeFormatted();
			}
		}
		int32 NextArg = 0;
		for (int32 Pos = 0; Pos < Len; ++Pos)
		{
			if (Format[Pos] != '%')
			{
				continue;
			}
			++Pos;
			if (Pos < Len && Format[Pos] == '%')
			{
				continue;
			}
			while (Pos < Len && (Format[Pos] == '-' || Format[Pos] == '+' || Format[Pos] == ' ' || Format[Pos] == '#' || Format[Pos] == '0'))
			{
				++Pos;
			}
			SkipCount(Format, Len, Pos, Classes, NumArgs, NextArg);
			if (Pos < Len && Format[Pos] == '.')
			{
				++Pos;
				SkipCount(Format, Len, Pos, Classes, NumArgs, NextArg);
			}
			int32 NumL = 0;
			bool bNarrow = false;
			while (Pos < Len && (Format[Pos] == 'l' || Format[Pos] == 'h'))
			{
				NumL += Format[Pos] == 'l' ? 1 : 0;
				bNarrow |= Format[Pos] == 'h';
				++Pos;
			}
			if (Pos >= Len)
			{
				FormatStringSan_FormatEndsInsideAConversion();
				return;
			}
			CheckConversion(Format[Pos], NumL, bNarrow, Classes, NumArgs, NextArg);
		}
		if (NextArg < NumArgs)
		{
			FormatStringSan_TooManyArguments();
		}
	}
}

namespace UE::Core::Private::FormatStringSan
{
	/** Checks Format (Len units) against arguments of the types ArgTypes. */
	template <typename... ArgTypes>
	consteval void CheckFormatFor(const TCHAR* Format, int32 Len)
	{
		const uint32 Classes[sizeof...(ArgTypes) + 1] = {ClassesOf<ArgTypes>()..., 0u};
		CheckFormat(Format, Len, Classes, static_cast<int32>(sizeof...(ArgTypes)));
	}

	/**
	 * A printf-style format checked where it is written: only a character array literal converts to it, and the
	 * conversion checks a TCHAR format against ArgTypes at compile time.
	 */
	template <typename CharType, typename... ArgTypes>
	struct TCheckedFormatStringPrivate
	{
		const CharType* FormatString;

		template <int32 N>
		consteval TCheckedFormatStringPrivate(const CharType (&Fmt)[N])
			: FormatString(Fmt)
		{
			static_assert(std::is_same_v<CharType, TCHAR>, "Formats are TEXT(\"...\") literals");
			CheckFormatFor<ArgTypes...>(Fmt, N - 1);
		}
	};

	/**
	 * What a check found. A format that does not fit its arguments stops compilation during the check itself (at a
	 * FormatStringSan_* function naming why), so a check that finishes has found it fit.
	 */
	enum class EFormatStringSanStatus
	{
		Ok,
	};

	struct FResult
	{
		EFormatStringSanStatus Status{};
		int ArgPos{};
	};

	/** Names the argument a failed check stopped at, in the diagnostic of AssertFormatStatus. */
	template <int N>
	struct TAtArgPos
	{
	};

	template <EFormatStringSanStatus Err, typename T>
	constexpr void AssertFormatStatus()
	{
		static_assert(Err == EFormatStringSanStatus::Ok, "The format does not fit its arguments");
	}

	/** Checks a format against arguments of the types ArgTypes, for a call that passes them on unchecked. */
	template <typename CharType, typename... ArgTypes>
	struct TCheckFormatString
	{
		// Walks the whole format from its start, which is how the check macro calls it (not inside a conversion, at
		// the first argument).
		static consteval FResult Check(bool bInsideFormatSpec, int CurArgPos, const CharType* Fmt)
		{
			static_assert(std::is_same_v<CharType, TCHAR>, "Formats are TEXT(\"...\") literals");
			int32 Len = 0;
			while (Fmt[Len])
			{
				++Len;
			}
			CheckFormatFor<ArgTypes...>(Fmt, Len);
			return {EFormatStringSanStatus::Ok, CurArgPos};
		}
	};

	/** The check for a call's arguments, as their types are passed by value; named in decltype only. */
	template <typename CharType, typename... Ts>
	TCheckFormatString<CharType, std::decay_t<Ts>...> GetFmtArgCheckerType(const CharType*, Ts...);
}

// Checks a format literal against the arguments of a call that passes them on unchecked (the log macros' C variadic
// call), as FString::Printf's are checked.
#define UE_CHECK_FORMAT_STRING(Fmt, ...) \
	do \
	{ \
		namespace UCFS = ::UE::Core::Private::FormatStringSan; \
		using UCFS_FChecker = decltype(UCFS::GetFmtArgCheckerType(Fmt, ##__VA_ARGS__)); \
		constexpr UCFS::FResult UCFS_Result = UCFS_FChecker::Check(false, 0, Fmt); \
		UCFS::AssertFormatStatus<UCFS_Result.Status, UCFS::TAtArgPos<UCFS_Result.ArgPos>>(); \
	} while (false)
#define UE_VALIDATE_FORMAT_STRING UE_CHECK_FORMAT_STRING

namespace UE::Core
{
	// The argument types are not deduced from the format: the call's arguments alone decide them.
	template <typename FmtType, typename... ArgTypes>
	using TCheckedFormatString = Private::FormatStringSan::TCheckedFormatStringPrivate<FmtType, std::type_identity_t<ArgTypes>...>;

	template <typename... Types>
	using TFormatStringFor = TCheckedFormatString<TCHAR, Types...>;
}
