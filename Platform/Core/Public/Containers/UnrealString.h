/*
 * Holds UTF-16 text in a std::u16string and gives it slicing, searching, comparing, formatting and
 * number conversion. Many overloads that take a pointer or an FString just work out a length and
 * hand over to a form that takes pointer and length, while slicing counts are clamped before they
 * reach the buffer. ==, < and the hash all fold case, and must go on agreeing for strings to work
 * as keys. Printf packs its arguments into tagged FFormatArg values for one shared formatter, and
 * Appendf, Logf and the numeric LexToString go through it. Templates that need FString complete
 * are defined below the class.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/Char.h"
#include "Misc/CString.h"
#include "String/FormatStringSan.h"
#include "Misc/OutputDevice.h"
#include "Templates/TypeHash.h"
#include <concepts>
#include <string>
#include <type_traits>

// A declaration is enough here, because the formatting members take the argument array by
// reference and do not look inside it.
struct FStringFormatArg;
using FStringFormatOrderedArguments = TArray<FStringFormatArg>;

namespace UE::Core::Private
{
	// A range of TCHARs the string can take whole: a string view or builder (FString itself has overloads of its own).
	template <typename RangeType>
	concept CTCharRange = requires(const RangeType& Range) {
		{ Range.GetData() } -> std::convertible_to<const TCHAR*>;
		{ Range.Len() } -> std::convertible_to<int32>;
	};

	// The characters a string appends one at a time: its own, and ANSI ones, widened.
	template <typename CharType>
	inline constexpr bool IsStringCharType = std::is_same_v<CharType, ANSICHAR> || std::is_same_v<CharType, TCHAR>;

	// Both ranges must hold Len characters, so callers compare lengths first. It does not stop at
	// a zero character.
	FORCEINLINE bool RangeEqualsIgnoringCase(const TCHAR* Lhs, const TCHAR* Rhs, int32 Len)
	{
		for (int32 Index = 0; Index < Len; ++Index)
		{
			// The plain comparison comes first so that identical characters skip the two case
			// conversions.
			if (Lhs[Index] != Rhs[Index] && FChar::ToLower(Lhs[Index]) != FChar::ToLower(Rhs[Index]))
			{
				return false;
			}
		}
		return true;
	}

	// Compares TCHARs with TCHAR or ANSICHAR text ignoring case (an ANSI byte stands for the TCHAR of its value); a
	// null Rhs reads as empty.
	template <typename CharType>
	bool EqualsIgnoringCase(const TCHAR* Lhs, int32 LhsLen, const CharType* Rhs)
	{
		static_assert(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, ANSICHAR>, "Compare with TCHAR or ANSICHAR text");
		if (!Rhs)
		{
			// A null pointer has no characters to read, so it can equal just an empty string.
			return LhsLen == 0;
		}
		for (int32 Index = 0; Index < LhsLen; ++Index, ++Rhs)
		{
			// The cast through the unsigned type stops sign extension: where char is signed, the
			// byte 0xE9 would otherwise widen to 0xFFE9 instead of 0x00E9.
			const TCHAR Other = static_cast<TCHAR>(static_cast<std::make_unsigned_t<CharType>>(*Rhs));
			// A zero means Rhs ended before Lhs did. Without this test a zero character inside Lhs
			// would match the terminator and the loop would read past the end of Rhs.
			if (Other == 0 || FChar::ToLower(Lhs[Index]) != FChar::ToLower(Other))
			{
				return false;
			}
		}
		// Every character of Lhs has matched, so the texts are equal only if Rhs ends here too:
		// "ab" against "abc" stops at 'c' and gives false.
		return *Rhs == 0;
	}
}

// A string of UTF-16 code units with the engine's rules: Len() counts code units, == and < and the
// hash ignore case, and the search functions ignore case unless told otherwise.
class FString
{
public:
	using ElementType = TCHAR;
	using FmtCharType = TCHAR;

	// Throwing, as the engine's (its buffer is an array whose moves are not noexcept).
	FString() noexcept(false) = default;
	FString(FString&&) noexcept(false) = default;
	FString(const FString&) = default;
	FString& operator=(FString&&) noexcept(false) = default;
	FString& operator=(const FString&) = default;

	CORE_API FString(const TCHAR* Str);
	CORE_API FString(int32 InCount, const TCHAR* Str);
	// Narrow text is widened byte by byte, as the engine's ANSI conversion does: it is not decoded as UTF-8
	// (UTF-8 bytes go through UTF8_TO_TCHAR / FUTF8ToTCHAR).
	CORE_API FString(const ANSICHAR* Str);
	CORE_API FString(int32 InCount, const ANSICHAR* Str);
	// UTF8CHAR text is decoded.
	CORE_API FString(const UTF8CHAR* Str);
	explicit FString(const std::u16string& Str) : Data(Str) {}
	// Takes over the argument's contents by move rather than copying them.
	explicit FString(std::u16string&& Str) : Data(MoveTemp(Str)) {}
	// From a range of TCHARs, such as FStringView.
	template <typename CharRangeType>
		requires(!std::is_base_of_v<FString, std::decay_t<CharRangeType>> && UE::Core::Private::CTCharRange<std::decay_t<CharRangeType>>)
	explicit FString(CharRangeType&& Range) : Data(Range.GetData(), static_cast<size_t>(Range.Len()))
	{
	}

	[[nodiscard]] static CORE_API FString ConstructFromPtrSize(const TCHAR* Str, int32 Size);

	CORE_API FString& operator=(const TCHAR* Str);

	// The pointer is terminated and is not null even for an empty string. It stays valid only
	// until the string is next modified or destroyed.
	[[nodiscard]] FORCEINLINE const TCHAR* operator*() const { return Data.c_str(); }
	[[nodiscard]] FORCEINLINE int32 Len() const { return static_cast<int32>(Data.size()); }
	[[nodiscard]] FORCEINLINE bool IsEmpty() const { return Data.empty(); }
	[[nodiscard]] FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	// The terminator is not a valid index: for "abc" the indices are 0 to 2, and an empty string
	// has none.
	[[nodiscard]] FORCEINLINE TCHAR& operator[](int32 Index) { check(IsValidIndex(Index)); return Data[Index]; }
	[[nodiscard]] FORCEINLINE const TCHAR& operator[](int32 Index) const { check(IsValidIndex(Index)); return Data[Index]; }
	FORCEINLINE const std::u16string& GetStdString() const { return Data; }
	// The extra element is the terminator, so "ab" gives three elements and an empty string gives
	// one.
	TArray<TCHAR> GetCharArray() const { return TArray<TCHAR>(Data.c_str(), Len() + 1); }

	CORE_API void Empty();
	CORE_API void Empty(int32 Slack);
	// Keeps the buffer; asks for more room only when told to (a call that could not shrink it anyway).
	CORE_API void Reset(int32 NewReservedSize = 0);
	CORE_API void Reserve(int32 CharacterCount);
	CORE_API void Shrink();

	CORE_API void AppendChars(const ANSICHAR* Str, int32 Count);
	CORE_API void AppendChars(const WIDECHAR* Str, int32 Count);
	template <class CharType>
	FORCEINLINE FString& Append(const CharType* Str, int32 Count)
	{
		// The character type of Str picks the AppendChars overload. Count is taken as given, so
		// Str needs no terminator.
		AppendChars(Str, Count);
		return *this;
	}
	// A terminated string of TCHARs or ANSICHARs (the latter widened); a null one appends nothing.
	template <class CharType>
	FORCEINLINE FString& Append(CharType* Str)
	{
		if (Str)
		{
			AppendChars(Str, TCString<std::remove_const_t<CharType>>::Strlen(Str));
		}
		return *this;
	}
	// FString has Len but no GetData, so it does not meet the range concept used below, and even a
	// non-const FString argument comes to this overload. Appending a string to itself is allowed
	// by std::u16string and doubles the text.
	FString& Append(const FString& Str) { Data += Str.Data; return *this; }
	template <typename CharRangeType>
		requires(UE::Core::Private::CTCharRange<std::decay_t<CharRangeType>>)
	FORCEINLINE FString& Append(CharRangeType&& Str)
	{
		AppendChars(Str.GetData(), Str.Len());
		return *this;
	}
	CORE_API FString& AppendChar(TCHAR InChar);
	// The trailing return type removes this operator from overload resolution when no Append takes
	// the argument, which leaves single characters to the operator below. It must stay after the
	// Append overloads, because a trailing return type sees only the members declared before it.
	template <typename StrType>
	FORCEINLINE auto operator+=(StrType&& Str) -> decltype(Append(Forward<StrType>(Str)))
	{
		return Append(Forward<StrType>(Str));
	}
	// Restricted to exactly the two character types, so that adding an int fails to compile
	// instead of appending the character with that code.
	template <typename AppendedCharType>
		requires(UE::Core::Private::IsStringCharType<AppendedCharType>)
	FORCEINLINE FString& operator+=(AppendedCharType Char)
	{
		if constexpr (std::is_same_v<AppendedCharType, TCHAR>)
		{
			return AppendChar(Char);
		}
		else
		{
			// A narrow character goes through the ANSICHAR overload as a run of length one, so it
			// is widened by the same code as longer narrow text.
			AppendChars(&Char, 1);
			return *this;
		}
	}
	FORCEINLINE FString& operator/=(const FString& Str) { PathAppend(*Str, Str.Len()); return *this; }
	FORCEINLINE FString& operator/=(const TCHAR* Str) { PathAppend(Str, TCString<TCHAR>::Strlen(Str)); return *this; }
	CORE_API void PathAppend(const TCHAR* Str, int32 StrLength);

	CORE_API void InsertAt(int32 Index, TCHAR Character);
	CORE_API void InsertAt(int32 Index, const FString& Characters);
	// The buffer never shrinks here: EAllowShrinking is accepted as the engine takes it.
	CORE_API void RemoveAt(int32 Index, EAllowShrinking AllowShrinking = EAllowShrinking::Default);
	CORE_API void RemoveAt(int32 Index, int32 Count, EAllowShrinking AllowShrinking = EAllowShrinking::Default);
	bool RemoveFromStart(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		// A null prefix is passed on with length 0 instead of being measured; the suffix,
		// StartsWith and EndsWith forms do the same.
		return RemoveFromStart(InPrefix, InPrefix ? TCString<TCHAR>::Strlen(InPrefix) : 0, SearchCase);
	}
	bool RemoveFromStart(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromStart(*InPrefix, InPrefix.Len(), SearchCase);
	}
	CORE_API bool RemoveFromStart(const TCHAR* InPrefix, int32 InPrefixLen, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(InSuffix, InSuffix ? TCString<TCHAR>::Strlen(InSuffix) : 0, SearchCase);
	}
	bool RemoveFromEnd(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(*InSuffix, InSuffix.Len(), SearchCase);
	}
	CORE_API bool RemoveFromEnd(const TCHAR* InSuffix, int32 InSuffixLen, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	// Counts are clamped to the string. Each has a form for a temporary, which cuts the string in place.
	[[nodiscard]] FORCEINLINE FString Left(int32 Count) const& { return FString(Data.substr(0, ClampToLen(Count))); }
	// Cuts this temporary in place and moves the result out, which avoids a second buffer. The
	// object is left valid but with unspecified contents.
	[[nodiscard]] FORCEINLINE FString Left(int32 Count) && { LeftInline(Count); return MoveTemp(*this); }
	// Clamping before the subtraction keeps the result between 0 and Len(): "hello".LeftChop(2) is
	// Left(3), "hel", and LeftChop(9) is Left(0), an empty string.
	[[nodiscard]] FORCEINLINE FString LeftChop(int32 Count) const& { return Left(Len() - ClampToLen(Count)); }
	[[nodiscard]] FORCEINLINE FString LeftChop(int32 Count) && { LeftChopInline(Count); return MoveTemp(*this); }
	// substr throws when its start lies beyond the end, and the clamp rules that out. Right(0)
	// starts exactly at Len(), which substr accepts and answers with an empty string.
	[[nodiscard]] FORCEINLINE FString Right(int32 Count) const& { return FString(Data.substr(Len() - ClampToLen(Count))); }
	[[nodiscard]] FORCEINLINE FString Right(int32 Count) && { RightInline(Count); return MoveTemp(*this); }
	[[nodiscard]] CORE_API FString RightChop(int32 Count) const&;
	[[nodiscard]] FORCEINLINE FString RightChop(int32 Count) && { RightChopInline(Count); return MoveTemp(*this); }
	[[nodiscard]] CORE_API FString Mid(int32 Start, int32 Count) const&;
	[[nodiscard]] CORE_API FString Mid(int32 Start, int32 Count) &&;
	// With no count, everything from Start to the end is kept, which is the same as chopping Start
	// characters off the left.
	[[nodiscard]] FORCEINLINE FString Mid(int32 Start) const& { return RightChop(Start); }
	[[nodiscard]] FORCEINLINE FString Mid(int32 Start) && { RightChopInline(Start); return MoveTemp(*this); }
	// erase with one position removes everything from there to the end, and throws if the position
	// is past the end, hence the clamp. The shrinking argument is unnamed and has no effect here
	// or in the other inline cuts.
	FORCEINLINE void LeftInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { Data.erase(ClampToLen(Count)); }
	FORCEINLINE void LeftChopInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { Data.erase(Len() - ClampToLen(Count)); }
	// Removes the front part that is not wanted: for "hello" and a count of 2 it erases 5 - 2 = 3
	// characters and leaves "lo".
	FORCEINLINE void RightInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { Data.erase(0, Len() - ClampToLen(Count)); }
	FORCEINLINE void RightChopInline(int32 Count, EAllowShrinking = EAllowShrinking::Default) { Data.erase(0, ClampToLen(Count)); }
	// Unlike the other inline cuts, this one builds the slice as a separate string through the
	// const form of Mid and then assigns it over this one. Start and Count therefore follow the
	// rules of that Mid.
	FORCEINLINE void MidInline(int32 Start, int32 Count = INT32_MAX, EAllowShrinking = EAllowShrinking::Default)
	{
		*this = static_cast<const FString&>(*this).Mid(Start, Count);
	}

	[[nodiscard]] int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		// A null SubStr is reported as not found, without being measured.
		return SubStr ? Find(SubStr, TCString<TCHAR>::Strlen(SubStr), SearchCase, SearchDir, StartPosition) : INDEX_NONE;
	}
	[[nodiscard]] int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SubStr.Len(), SearchCase, SearchDir, StartPosition);
	}
	[[nodiscard]] CORE_API int32 Find(const TCHAR* SubStr, int32 InSubStrLen, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	[[nodiscard]] FORCEINLINE bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	[[nodiscard]] FORCEINLINE bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SubStr.Len(), SearchCase, SearchDir) != INDEX_NONE;
	}
	// The match is exact in case, unlike the default of Find: looking for 'a' in "ABC" fails.
	// OutIndex is written either way and becomes INDEX_NONE when nothing is found.
	FORCEINLINE bool FindChar(TCHAR InChar, int32& OutIndex) const { return FoundAt(Data.find(InChar), OutIndex); }
	FORCEINLINE bool FindLastChar(TCHAR InChar, int32& OutIndex) const { return FoundAt(Data.rfind(InChar), OutIndex); }
	template <typename Predicate>
	FORCEINLINE int32 FindLastCharByPredicate(Predicate Pred, int32 Count) const
	{
		// Count is how many leading characters to look at, not an index, so Len() is allowed and
		// means the whole string.
		check(Count >= 0 && Count <= Len());
		// Runs backwards from Count - 1, so the first hit is the last match before Count. For
		// "a/b/c" and a test for '/', a Count of 3 gives index 1 while the full length gives 3. A
		// Count of 0 skips the loop and gives INDEX_NONE.
		for (int32 Index = Count - 1; Index >= 0; --Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename Predicate>
	FORCEINLINE int32 FindLastCharByPredicate(Predicate Pred) const { return FindLastCharByPredicate(Pred, Len()); }

	[[nodiscard]] bool StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(InPrefix, InPrefix ? TCString<TCHAR>::Strlen(InPrefix) : 0, SearchCase);
	}
	[[nodiscard]] bool StartsWith(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(*InPrefix, InPrefix.Len(), SearchCase);
	}
	[[nodiscard]] CORE_API bool StartsWith(const TCHAR* InPrefix, int32 InPrefixLen, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	[[nodiscard]] bool EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(InSuffix, InSuffix ? TCString<TCHAR>::Strlen(InSuffix) : 0, SearchCase);
	}
	[[nodiscard]] bool EndsWith(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(*InSuffix, InSuffix.Len(), SearchCase);
	}
	[[nodiscard]] CORE_API bool EndsWith(const TCHAR* InSuffix, int32 InSuffixLen, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// The default here is case sensitive, whereas == passes IgnoreCase: "Abc" == "abc" holds but
	// Equals on the same pair does not.
	[[nodiscard]] FORCEINLINE bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		if (SearchCase == ESearchCase::CaseSensitive)
		{
			return Data == Other.Data;
		}
		// The length test must come first, because the range comparison reads Len() characters
		// from both buffers.
		return Len() == Other.Len() && UE::Core::Private::RangeEqualsIgnoringCase(Data.c_str(), Other.Data.c_str(), Len());
	}
	// The sign carries the order: negative when this string sorts first, zero when they match,
	// positive otherwise. The default is case sensitive, but the relational operators ask for
	// IgnoreCase.
	[[nodiscard]] FORCEINLINE int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		return SearchCase == ESearchCase::CaseSensitive ? TCString<TCHAR>::Strcmp(**this, *Other) : TCString<TCHAR>::Stricmp(**this, *Other);
	}
	[[nodiscard]] bool MatchesWildcard(const TCHAR* Wildcard, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return MatchesWildcard(Wildcard, TCString<TCHAR>::Strlen(Wildcard), SearchCase);
	}
	[[nodiscard]] bool MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return MatchesWildcard(*Wildcard, Wildcard.Len(), SearchCase);
	}
	[[nodiscard]] CORE_API bool MatchesWildcard(const TCHAR* Wildcard, int32 WildcardLen, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	CORE_API bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	CORE_API int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	CORE_API int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim = nullptr, bool bCullEmpty = true) const;
	CORE_API int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	[[nodiscard]] CORE_API FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const&;
	[[nodiscard]] CORE_API FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) &&;
	CORE_API int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		// A character whose lower and upper forms are the same has no other case to match, so it
		// takes the exact path even when case is ignored: '/' goes there, while 'a', with 'a' and
		// 'A' differing, takes the folding path.
		if (SearchCase == ESearchCase::IgnoreCase && FChar::ToLower(From) != FChar::ToUpper(From))
		{
			ReplaceCharInlineIgnoreCase(From, To);
		}
		else
		{
			ReplaceCharInlineCaseSensitive(From, To);
		}
	}
	CORE_API void ReplaceCharInlineCaseSensitive(TCHAR From, TCHAR To);
	CORE_API void ReplaceCharInlineIgnoreCase(TCHAR From, TCHAR To);
	// Writes \\ \n \r \t \" and \' for the characters they stand for.
	CORE_API void ReplaceCharWithEscapedCharInline();
	[[nodiscard]] FString ReplaceCharWithEscapedChar() const
	{
		// Works on a copy, so this string keeps its unescaped text.
		FString Result(*this);
		Result.ReplaceCharWithEscapedCharInline();
		return Result;
	}

	[[nodiscard]] CORE_API FString TrimStart() const&;
	[[nodiscard]] CORE_API FString TrimEnd() const&;
	[[nodiscard]] CORE_API FString TrimStartAndEnd() const&;
	CORE_API void TrimStartInline();
	CORE_API void TrimEndInline();
	CORE_API void TrimStartAndEndInline();
	[[nodiscard]] CORE_API FString TrimQuotes(bool* bQuotesRemoved = nullptr) const&;
	[[nodiscard]] CORE_API FString TrimQuotes(bool* bQuotesRemoved = nullptr) &&;
	[[nodiscard]] CORE_API FString TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved = nullptr) const;

	[[nodiscard]] CORE_API FString ToUpper() const&;
	[[nodiscard]] CORE_API FString ToLower() const&;
	CORE_API void ToUpperInline();
	CORE_API void ToLowerInline();
	[[nodiscard]] CORE_API FString Reverse() const;
	[[nodiscard]] CORE_API FString LeftPad(int32 ChCount) const;
	[[nodiscard]] CORE_API FString RightPad(int32 ChCount) const;

	[[nodiscard]] CORE_API bool IsNumeric() const;
	[[nodiscard]] CORE_API bool ToBool() const;

	[[nodiscard]] static FORCEINLINE FString FromInt(int32 Num)
	{
		FString Ret;
		Ret.AppendInt(Num);
		return Ret;
	}
	CORE_API void AppendInt(int32 InNum);
	[[nodiscard]] static CORE_API FString SanitizeFloat(double InFloat, const int32 InMinFractionalDigits = 1);
	[[nodiscard]] static CORE_API FString Chr(TCHAR Ch);
	[[nodiscard]] static CORE_API FString ChrN(int32 NumCharacters, TCHAR Char);
	template <typename RangeType>
	[[nodiscard]] static FString Join(const RangeType& Items, const TCHAR* Separator)
	{
		FString Result;
		// A flag is used rather than a test for an empty Result, because a first item may itself
		// be empty and must still be followed by a separator: "", "b" joined with "," gives ",b".
		// An empty range gives an empty string.
		bool bFirst = true;
		for (const auto& Item : Items)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			// Items can be anything operator+= accepts, such as strings or single characters.
			// Numbers do not compile here and have to be turned into text first.
			Result += Item;
			bFirst = false;
		}
		return Result;
	}

	// Each "{N}" of the format becomes the text of argument N; a brace pair naming no argument stays as written.
	// For formats known only at run time (Printf takes literals only).
	[[nodiscard]] static FString Format(const FmtCharType* InFormatString, const FStringFormatOrderedArguments& InOrderedArguments)
	{
		return FormatImpl(InFormatString, InOrderedArguments);
	}

	// The format is a TEXT("...") literal checked against the arguments at compile time (String/FormatStringSan.h).
	template <typename... Types>
	[[nodiscard]] static FString Printf(UE::Core::TCheckedFormatString<FmtCharType, Types...> Fmt, Types... Args);
	template <typename... Types>
	FString& Appendf(UE::Core::TCheckedFormatString<FmtCharType, Types...> Fmt, Types... Args)
	{
		// Printf finishes its new string before Append changes this one, so an argument may point
		// into this string's own buffer, as in S.Appendf(TEXT("%s"), *S).
		return Append(Printf<Types...>(Fmt, Args...));
	}

	[[nodiscard]] FORCEINLINE bool operator==(const FString& Rhs) const { return Equals(Rhs, ESearchCase::IgnoreCase); }
	[[nodiscard]] FORCEINLINE bool operator!=(const FString& Rhs) const { return !Equals(Rhs, ESearchCase::IgnoreCase); }
	template <typename CharType>
	[[nodiscard]] FORCEINLINE bool operator==(const CharType* Rhs) const
	{
		// Compares against the raw text directly, with no temporary FString. Null equals an empty
		// string.
		return UE::Core::Private::EqualsIgnoringCase(Data.c_str(), Len(), Rhs);
	}
	template <typename CharType>
	[[nodiscard]] FORCEINLINE bool operator!=(const CharType* Rhs) const
	{
		return !UE::Core::Private::EqualsIgnoringCase(Data.c_str(), Len(), Rhs);
	}
	// Swaps the operands so that the FString is on the left and the member operator does the work.
	template <typename CharType>
	[[nodiscard]] FORCEINLINE friend bool operator==(const CharType* Lhs, const FString& Rhs) { return Rhs == Lhs; }
	template <typename CharType>
	[[nodiscard]] FORCEINLINE friend bool operator!=(const CharType* Lhs, const FString& Rhs) { return Rhs != Lhs; }
	// Folds case as == does, so "abc" and "ABC" are equivalent in a sorted container and neither
	// comes before the other.
	bool operator<(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) < 0; }
	bool operator>(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) > 0; }
	bool operator<=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) <= 0; }
	bool operator>=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) >= 0; }

	// These are iterators of the underlying std::u16string, so the range leaves out the
	// terminator, and a change that reallocates the buffer invalidates them.
	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	// Fills in the "{N}" placeholders for Format. The function of the same name in
	// UE::Core::Private is a different one and serves Printf.
	static CORE_API FString FormatImpl(const TCHAR* InFormatString, const FStringFormatOrderedArguments& InOrderedArguments);
	// Brings a count into 0 to Len(): with five characters, -1 becomes 0 and 9 becomes 5. The
	// standard string calls in the slicing methods rely on this to stay in range.
	int32 ClampToLen(int32 Count) const { return Count < 0 ? 0 : (Count > Len() ? Len() : Count); }
	static bool FoundAt(size_t Pos, int32& OutIndex)
	{
		// npos is the largest size_t, so it is mapped to INDEX_NONE explicitly instead of relying
		// on a narrowing cast.
		OutIndex = Pos == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Pos);
		return OutIndex != INDEX_NONE;
	}

	// The string keeps its own terminator, which Len() does not count and operator* exposes.
	std::u16string Data;
};

FORCEINLINE FString operator+(const FString& Lhs, const FString& Rhs) { FString R(Lhs); R += Rhs; return R; }
// A temporary on the left is extended and moved out, so in A + B + C the left operand is copied
// once, for A + B, and the second + reuses that result.
FORCEINLINE FString operator+(FString&& Lhs, const FString& Rhs) { Lhs += Rhs; return MoveTemp(Lhs); }
FORCEINLINE FString operator+(const FString& Lhs, const TCHAR* Rhs) { FString R(Lhs); R += Rhs; return R; }
FORCEINLINE FString operator+(FString&& Lhs, const TCHAR* Rhs) { Lhs += Rhs; return MoveTemp(Lhs); }
FORCEINLINE FString operator+(const TCHAR* Lhs, const FString& Rhs) { FString R(Lhs); R += Rhs; return R; }
// Joins through PathAppend on a copy of the left side, so neither operand changes.
FORCEINLINE FString operator/(const FString& Lhs, const FString& Rhs) { FString R(Lhs); R /= Rhs; return R; }
FORCEINLINE FString operator/(const FString& Lhs, const TCHAR* Rhs) { FString R(Lhs); R /= Rhs; return R; }

namespace UE::Core::Private
{
	// FNV-1a over case-folded code units; FString and FStringView hash alike through it.
	FORCEINLINE uint32 HashIgnoringCase(const TCHAR* Chars, int32 Len)
	{
		// The 32-bit FNV offset basis, which is also the hash of empty text.
		uint32 Hash = 2166136261u;
		for (int32 Index = 0; Index < Len; ++Index)
		{
			// Each code unit is folded before it is mixed in, so "Abc" and "aBC" hash alike, as
			// keys that compare equal with == must. The whole 16-bit unit goes in at once, so the
			// result differs from FNV-1a run over the bytes. The unsigned multiplication wraps
			// around, as the hash intends.
			Hash = (Hash ^ static_cast<uint32>(FChar::ToLower(Chars[Index]))) * 16777619u;
		}
		return Hash;
	}
}

// Case-insensitive, like the engine's string hash.
FORCEINLINE uint32 GetTypeHash(const FString& S) { return UE::Core::Private::HashIgnoringCase(*S, S.Len()); }

FORCEINLINE FString LexToString(const FString& Value) { return Value; }
// Keeps text pointers on the string path, so the characters are copied rather than the pointer
// being converted to something else.
FORCEINLINE FString LexToString(const TCHAR* Value) { return FString(Value); }
// Numbers print as Printf prints them: integers in full, floating point with "%f" (six decimals).
template <typename StringType = FString, typename T>
	requires(std::is_arithmetic_v<T>)
[[nodiscard]] StringType LexToString(const T& Value)
{
	// Each branch widens the value to the one type its format takes, so all widths share three
	// formats: an int8 of -5 becomes an int64 and prints "-5", a uint8 of 200 becomes a uint64 and
	// prints "200". A TCHAR counts as an unsigned number here, so 'A' prints "65".
	if constexpr (std::is_floating_point_v<T>)
	{
		return StringType::Printf(TEXT("%f"), static_cast<double>(Value));
	}
	else if constexpr (std::is_signed_v<T>)
	{
		return StringType::Printf(TEXT("%lld"), static_cast<int64>(Value));
	}
	else
	{
		return StringType::Printf(TEXT("%llu"), static_cast<uint64>(Value));
	}
}
// bool is arithmetic too, but this overload is the more specialised one, so it is chosen and gives
// a word where the numeric template would give "1" or "0".
template <typename StringType = FString>
[[nodiscard]] inline StringType LexToString(bool Value)
{
	// The result is a plain TCHAR pointer, so StringType must convert implicitly from one, as
	// FString does.
	return Value ? TEXT("true") : TEXT("false");
}

// printf-style formatting with the engine's rules: %s takes a TCHAR string, %hs a narrow one.
namespace UE::Core::Private
{
	// One printf argument with its type erased, so that the formatter can be an ordinary function
	// over an array. Strings and pointers are borrowed, not copied, and must stay alive until
	// formatting ends.
	struct FFormatArg
	{
		// Says which member of the union was set; only that member may be read.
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

		// Taking the value by copy makes arrays decay, so a literal arrives as a character
		// pointer. The constructor is a template so that one overload can sort every argument type
		// at compile time.
		template <typename T>
		FFormatArg(T Value)
		{
			using D0 = std::decay_t<T>;
			// Gives a readable message for the common mistake of passing the string object;
			// *String yields the pointer that %s takes.
			static_assert(!std::is_same_v<D0, FString>, "Pass *String to %s, not an FString");
			// The order of the tests matters. Character pointers come before the general pointer
			// case, which would keep just the address, and bool comes before the integer cases
			// because it is itself an integral type. Enums are stored as signed 64-bit values, and
			// a TCHAR falls to the unsigned case as its code. The last branch depends on T, so it
			// fails the build only for a type that nothing above accepted.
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

	// Args holds NumArgs entries in the order they were passed; it is null when there are none.
	CORE_API FString FormatImpl(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs);
}

// Defined down here because the body needs both a complete FString and FFormatArg.
template <typename... Types>
FString FString::Printf(UE::Core::TCheckedFormatString<FmtCharType, Types...> Fmt, Types... Args)
{
	// C++ has no arrays of length zero, so a format without arguments needs a path of its own.
	if constexpr (sizeof...(Types) == 0)
	{
		return UE::Core::Private::FormatImpl(Fmt.FormatString, nullptr, 0);
	}
	else
	{
		// The array lives until the formatter returns, which is long enough because the result is
		// an FString with its own text.
		const UE::Core::Private::FFormatArg FormatArgs[] = {UE::Core::Private::FFormatArg(Args)...};
		return UE::Core::Private::FormatImpl(Fmt.FormatString, FormatArgs, sizeof...(Types));
	}
}

// Hex text of bytes: BytesToHex in upper case, BytesToHexLower in lower case.
CORE_API void BytesToHex(const uint8* Bytes, int32 NumBytes, FString& Out);
CORE_API void BytesToHexLower(const uint8* Bytes, int32 NumBytes, FString& Out);
// Starts from an empty string and returns it, for callers that want the text as a value.
inline FString BytesToHex(const uint8* In, int32 Count) { FString Out; BytesToHex(In, Count, Out); return Out; }
inline FString BytesToHexLower(const uint8* In, int32 Count) { FString Out; BytesToHexLower(In, Count, Out); return Out; }
CORE_API bool CheckTCharIsHex(const TCHAR Char);
CORE_API uint8 TCharToNibble(const TCHAR Hex);
// Writes (Len + 1) / 2 bytes; an odd length reads the first digit as a byte of its own.
CORE_API int32 HexToBytes(const FString& HexString, uint8* OutBytes);

// Formats the whole message first and then passes it to Log as one string. The body uses
// FString::Printf, so it has to come after the class.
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
	// The argument becomes the string's initial text, and later writes are added after it.
	explicit FStringOutputDevice(const TCHAR* OutputDeviceName = TEXT("")) : FString(OutputDeviceName) {}

	// Verbosity and category are ignored; the text alone is kept, in the order it arrives.
	void Serialize(const TCHAR* Data, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		// The parameter is called Data like FString's own buffer, and within this method the name
		// means the incoming text.
		FString::operator+=(Data);
		if (bAutoEmitLineTerminator)
		{
			FString::operator+=(LINE_TERMINATOR);
		}
	}
	void SetAutoEmitLineTerminator(bool bInAutoEmitLineTerminator) { bAutoEmitLineTerminator = bInAutoEmitLineTerminator; }

private:
	// While this is off, successive writes run together: "a" and then "b" give "ab". Changing it
	// affects later writes and leaves the collected text as it is.
	bool bAutoEmitLineTerminator = false;
};

#include "Misc/StringFormatArg.h"
