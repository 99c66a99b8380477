#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/Char.h"
#include "String/FormatStringSan.h"
#include "Misc/OutputDevice.h"
#include "Templates/TypeHash.h"
#include <string>
#include <type_traits>

namespace ESearchCase
{
	enum Type { CaseSensitive, IgnoreCase };
}

namespace ESearchDir
{
	enum Type { FromStart, FromEnd };
}

struct FStringFormatArg;
using FStringFormatOrderedArguments = TArray<FStringFormatArg>;

// A string of UTF-16 code units with the engine's rules: Len() counts code units, == and < and the
// hash ignore case, and the search functions ignore case unless told otherwise.
class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* Str) : Data(Str ? Str : u"") {}
	FString(int32 InCount, const TCHAR* Str) : Data(Str ? std::u16string(Str, InCount) : std::u16string()) {}
	// Narrow text is widened byte by byte, as the engine's ANSI conversion does: it is not decoded as UTF-8
	// (UTF-8 bytes go through UTF8_TO_TCHAR / FUTF8ToTCHAR).
	FString(const ANSICHAR* Str);
	FString(int32 InCount, const ANSICHAR* Str);
	// UTF8CHAR text is decoded.
	FString(const UTF8CHAR* Str);
	explicit FString(const std::u16string& Str) : Data(Str) {}
	explicit FString(std::u16string&& Str) : Data(MoveTemp(Str)) {}
	// From a range of TCHARs with GetData() and Len(), such as FStringView.
	template <typename CharRangeType>
		requires(!std::is_same_v<std::decay_t<CharRangeType>, FString> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const CharRangeType&>().GetData())>>, TCHAR>
			&& std::is_integral_v<decltype(std::declval<const CharRangeType&>().Len())>)
	explicit FString(const CharRangeType& Range) : Data(Range.GetData(), static_cast<size_t>(Range.Len())) {}

	static FString ConstructFromPtrSize(const TCHAR* Str, int32 Size) { return FString(Size, Str); }

	FString& operator=(const TCHAR* Str)
	{
		Data = Str ? Str : u"";
		return *this;
	}

	FORCEINLINE const TCHAR* operator*() const { return Data.c_str(); }
	FORCEINLINE int32 Len() const { return static_cast<int32>(Data.size()); }
	FORCEINLINE bool IsEmpty() const { return Data.empty(); }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	FORCEINLINE TCHAR& operator[](int32 Index) { check(IsValidIndex(Index)); return Data[Index]; }
	FORCEINLINE const TCHAR& operator[](int32 Index) const { check(IsValidIndex(Index)); return Data[Index]; }
	FORCEINLINE const std::u16string& GetStdString() const { return Data; }
	TArray<TCHAR> GetCharArray() const;

	void Empty() { Data.clear(); Data.shrink_to_fit(); }
	void Empty(int32 Slack) { Data.clear(); Data.shrink_to_fit(); Data.reserve(Slack); }
	// Keeps the buffer; asks for more room only when told to (a call that could not shrink it anyway).
	void Reset(int32 NewReservedSize = 0)
	{
		Data.clear();
		if (NewReservedSize > 0)
		{
			Data.reserve(NewReservedSize);
		}
	}
	void Reserve(int32 CharacterCount) { Data.reserve(CharacterCount); }
	void Shrink() { Data.shrink_to_fit(); }

	FString& Append(const FString& Str) { Data += Str.Data; return *this; }
	FString& Append(const TCHAR* Str) { if (Str) { Data += Str; } return *this; }
	FString& Append(const TCHAR* Str, int32 Count) { Data.append(Str, Count); return *this; }
	FString& AppendChar(TCHAR Ch) { Data.push_back(Ch); return *this; }
	void AppendChars(const WIDECHAR* Str, int32 Count) { Append(Str, Count); }
	FString& operator+=(const FString& Str) { return Append(Str); }
	FString& operator+=(const TCHAR* Str) { return Append(Str); }
	FString& operator+=(TCHAR Ch) { return AppendChar(Ch); }
	FString& operator/=(const FString& Str) { PathAppend(*Str, Str.Len()); return *this; }
	FString& operator/=(const TCHAR* Str);
	void PathAppend(const TCHAR* Str, int32 StrLength);

	void InsertAt(int32 Index, TCHAR Character) { Data.insert(Data.begin() + Index, Character); }
	void InsertAt(int32 Index, const FString& Characters) { Data.insert(Index, Characters.Data); }
	// The buffer never shrinks here: EAllowShrinking is accepted as the engine takes it.
	void RemoveAt(int32 Index, EAllowShrinking AllowShrinking = EAllowShrinking::Default) { RemoveAt(Index, 1, AllowShrinking); }
	void RemoveAt(int32 Index, int32 Count, EAllowShrinking = EAllowShrinking::Default) { Data.erase(Index, Count); }
	bool RemoveFromStart(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromStart(*InPrefix, SearchCase);
	}
	bool RemoveFromEnd(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(*InSuffix, SearchCase);
	}

	// Each has a form for a temporary, which cuts the string in place.
	FString Left(int32 Count) const&;
	FString Left(int32 Count) && { LeftInline(Count); return MoveTemp(*this); }
	FString LeftChop(int32 Count) const&;
	FString LeftChop(int32 Count) && { LeftChopInline(Count); return MoveTemp(*this); }
	FString Right(int32 Count) const&;
	FString Right(int32 Count) && { RightInline(Count); return MoveTemp(*this); }
	FString RightChop(int32 Count) const&;
	FString RightChop(int32 Count) && { RightChopInline(Count); return MoveTemp(*this); }
	FString Mid(int32 Start, int32 Count) const&;
	FString Mid(int32 Start, int32 Count) && { MidInline(Start, Count); return MoveTemp(*this); }
	FString Mid(int32 Start) const& { return RightChop(Start); }
	FString Mid(int32 Start) && { RightChopInline(Start); return MoveTemp(*this); }
	void LeftInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { *this = static_cast<const FString&>(*this).Left(Count); }
	void LeftChopInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { *this = static_cast<const FString&>(*this).LeftChop(Count); }
	void RightInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { *this = static_cast<const FString&>(*this).Right(Count); }
	void RightChopInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { *this = static_cast<const FString&>(*this).RightChop(Count); }
	void MidInline(int32 Start, int32 Count = INT32_MAX, EAllowShrinking = EAllowShrinking::Default)
	{
		*this = static_cast<const FString&>(*this).Mid(Start, Count);
	}

	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Ch, int32& OutIndex) const;
	bool FindLastChar(TCHAR Ch, int32& OutIndex) const;
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Pred, int32 Count) const
	{
		for (int32 I = FMathMin(Count, Len()) - 1; I >= 0; --I)
		{
			if (Pred(Data[I]))
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Pred) const { return FindLastCharByPredicate(Pred, Len()); }

	bool StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return StartsWith(*InPrefix, SearchCase); }
	bool EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return EndsWith(*InSuffix, SearchCase); }
	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	bool MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim = nullptr, bool bCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const&;
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) &&
	{
		ReplaceInline(From, To, SearchCase);
		return MoveTemp(*this);
	}
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString ReplaceCharWithEscapedChar() const;
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	FString TrimStart() const&;
	FString TrimEnd() const&;
	FString TrimStartAndEnd() const&;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	FString TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved = nullptr) const;

	FString ToUpper() const&;
	FString ToLower() const&;
	void ToUpperInline();
	void ToLowerInline();
	FString Reverse() const;
	FString LeftPad(int32 ChCount) const;
	FString RightPad(int32 ChCount) const;

	bool IsNumeric() const;
	bool ToBool() const;

	static FString FromInt(int32 Num);
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	static FString Chr(TCHAR Ch) { return FString(1, &Ch); }
	static FString ChrN(int32 NumCharacters, TCHAR Char) { return FString(std::u16string(NumCharacters > 0 ? NumCharacters : 0, Char)); }
	static FString JoinImpl(const TArray<FString>& Items, const TCHAR* Separator);
	template <typename RangeType>
	static FString Join(const RangeType& Items, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Item : Items)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			Result += Item;
			bFirst = false;
		}
		return Result;
	}

	// Each "{N}" of the format becomes the text of argument N; a brace pair naming no argument stays as written.
	// For formats known only at run time (Printf takes literals only).
	static FString Format(const TCHAR* InFormatString, const FStringFormatOrderedArguments& InOrderedArguments);

	// The format is a TEXT("...") literal checked against the arguments at compile time (Misc/FormatStringSan.h).
	template <typename... Types>
	static FString Printf(UE::Core::TFormatStringFor<Types...> Fmt, Types... Args);
	template <typename... Types>
	FString& Appendf(UE::Core::TFormatStringFor<Types...> Fmt, Types... Args) { return Append(Printf<Types...>(Fmt, Args...)); }

	bool operator==(const FString& Other) const { return Equals(Other, ESearchCase::IgnoreCase); }
	bool operator!=(const FString& Other) const { return !(*this == Other); }
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }
	bool operator<(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) < 0; }
	bool operator>(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) > 0; }
	bool operator<=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) <= 0; }
	bool operator>=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) >= 0; }

	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	static int32 FMathMin(int32 A, int32 B) { return A < B ? A : B; }
	std::u16string Data;
};

FORCEINLINE FString operator+(const FString& Lhs, const FString& Rhs) { FString R(Lhs); R += Rhs; return R; }
FORCEINLINE FString operator+(FString&& Lhs, const FString& Rhs) { Lhs += Rhs; return MoveTemp(Lhs); }
FORCEINLINE FString operator+(const FString& Lhs, const TCHAR* Rhs) { FString R(Lhs); R += Rhs; return R; }
FORCEINLINE FString operator+(FString&& Lhs, const TCHAR* Rhs) { Lhs += Rhs; return MoveTemp(Lhs); }
FORCEINLINE FString operator+(const TCHAR* Lhs, const FString& Rhs) { FString R(Lhs); R += Rhs; return R; }
FORCEINLINE FString operator/(const FString& Lhs, const FString& Rhs) { FString R(Lhs); R /= Rhs; return R; }
FORCEINLINE FString operator/(const FString& Lhs, const TCHAR* Rhs) { FString R(Lhs); R /= Rhs; return R; }
FORCEINLINE bool operator==(const TCHAR* Lhs, const FString& Rhs) { return Rhs == Lhs; }
FORCEINLINE bool operator!=(const TCHAR* Lhs, const FString& Rhs) { return Rhs != Lhs; }

namespace UE::Core::Private
{
	// FNV-1a over case-folded code units; FString and FStringView hash alike through it.
	FORCEINLINE uint32 HashIgnoringCase(const TCHAR* Chars, int32 Len)
	{
		uint32 Hash = 2166136261u;
		for (int32 Index = 0; Index < Len; ++Index)
		{
			Hash = (Hash ^ static_cast<uint32>(FChar::ToLower(Chars[Index]))) * 16777619u;
		}
		return Hash;
	}
}

// Case-insensitive, like the engine's string hash.
FORCEINLINE uint32 GetTypeHash(const FString& S) { return UE::Core::Private::HashIgnoringCase(*S, S.Len()); }

FORCEINLINE FString LexToString(const FString& Value) { return Value; }
FORCEINLINE FString LexToString(const TCHAR* Value) { return FString(Value); }
/**
 * A number in the printf form of its type: an integer in full, a floating-point value with six decimals ("%f"; for
 * the shortest form there is FString::SanitizeFloat). A character is no number here.
 */
template <typename StringType = FString, typename T>
	requires std::is_arithmetic_v<T>
[[nodiscard]] StringType LexToString(const T& Value)
{
	using FNumber = std::remove_cv_t<T>;
	static_assert(!std::is_same_v<FNumber, char> && !std::is_same_v<FNumber, wchar_t> && !std::is_same_v<FNumber, char8_t> && !std::is_same_v<FNumber, char16_t>
			&& !std::is_same_v<FNumber, char32_t>,
		"LexToString takes numbers, not characters");
	if constexpr (std::is_floating_point_v<FNumber>)
	{
		return StringType::Printf(TEXT("%f"), static_cast<double>(Value));
	}
	else if constexpr (std::is_signed_v<FNumber>)
	{
		return StringType::Printf(TEXT("%lld"), static_cast<int64>(Value));
	}
	else
	{
		return StringType::Printf(TEXT("%llu"), static_cast<uint64>(Value));
	}
}
template <typename StringType = FString>
[[nodiscard]] inline StringType LexToString(bool Value)
{
	return Value ? TEXT("true") : TEXT("false");
}

// printf-style formatting with the engine's rules: %s takes a TCHAR string, %hs a narrow one.
namespace UE::Core::Private
{
	struct FFormatArg
	{
		enum EType : uint8 { Signed, Unsigned, Double, WideString, NarrowString, Pointer } Type;
		union
		{
			int64 I;
			uint64 U;
			double D;
			const TCHAR* WS;
			const ANSICHAR* NS;
			const void* P;
		};

		template <typename T>
		FFormatArg(T Value)
		{
			using D0 = std::decay_t<T>;
			static_assert(!std::is_same_v<D0, FString>, "Pass *String to %s, not an FString");
			if constexpr (std::is_same_v<D0, const TCHAR*> || std::is_same_v<D0, TCHAR*>) { Type = WideString; WS = Value; }
			else if constexpr (std::is_same_v<D0, const ANSICHAR*> || std::is_same_v<D0, ANSICHAR*>) { Type = NarrowString; NS = Value; }
			else if constexpr (std::is_same_v<D0, bool>) { Type = Signed; I = Value ? 1 : 0; }
			else if constexpr (std::is_enum_v<D0>) { Type = Signed; I = static_cast<int64>(Value); }
			else if constexpr (std::is_floating_point_v<D0>) { Type = Double; D = Value; }
			else if constexpr (std::is_integral_v<D0> && std::is_signed_v<D0>) { Type = Signed; I = Value; }
			else if constexpr (std::is_integral_v<D0>) { Type = Unsigned; U = Value; }
			else if constexpr (std::is_pointer_v<D0> || std::is_null_pointer_v<D0>) { Type = Pointer; P = Value; }
			else { static_assert(sizeof(T) == 0, "Unsupported Printf argument"); }
		}
	};

	CORE_API FString FormatImpl(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs);
}

template <typename... Types>
FString FString::Printf(UE::Core::TFormatStringFor<Types...> Fmt, Types... Args)
{
	if constexpr (sizeof...(Types) == 0)
	{
		return UE::Core::Private::FormatImpl(Fmt.Get(), nullptr, 0);
	}
	else
	{
		const UE::Core::Private::FFormatArg FormatArgs[] = {UE::Core::Private::FFormatArg(Args)...};
		return UE::Core::Private::FormatImpl(Fmt.Get(), FormatArgs, sizeof...(Types));
	}
}

// Hex text of bytes: BytesToHex in upper case, BytesToHexLower in lower case.
CORE_API void BytesToHex(const uint8* Bytes, int32 NumBytes, FString& Out);
CORE_API void BytesToHexLower(const uint8* Bytes, int32 NumBytes, FString& Out);
inline FString BytesToHex(const uint8* In, int32 Count) { FString Out; BytesToHex(In, Count, Out); return Out; }
inline FString BytesToHexLower(const uint8* In, int32 Count) { FString Out; BytesToHexLower(In, Count, Out); return Out; }
CORE_API bool CheckTCharIsHex(const TCHAR Char);
CORE_API uint8 TCharToNibble(const TCHAR Hex);
// Writes (Len + 1) / 2 bytes; an odd length reads the first digit as a byte of its own.
CORE_API int32 HexToBytes(const FString& HexString, uint8* OutBytes);

template <typename... Types>
void FOutputDevice::Logf(UE::Core::TFormatStringFor<Types...> Fmt, Types... Args)
{
	Log(FString::Printf<Types...>(Fmt, Args...));
}

// Collects what is written to it in itself: each Serialize appends the text (and a line break when
// auto-emitting is on).
class FStringOutputDevice : public FString, public FOutputDevice
{
public:
	explicit FStringOutputDevice(const TCHAR* OutputDeviceName = TEXT("")) : FString(OutputDeviceName) {}

	void Serialize(const TCHAR* Data, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		FString::operator+=(Data);
		if (bAutoEmitLineTerminator)
		{
			FString::operator+=(LINE_TERMINATOR);
		}
	}
	void SetAutoEmitLineTerminator(bool bInAutoEmitLineTerminator) { bAutoEmitLineTerminator = bInAutoEmitLineTerminator; }

private:
	bool bAutoEmitLineTerminator = false;
};

#include "Misc/StringFormatArg.h"
