/*
 * Pins down the behaviour of FString, its encoding conversions and number formatting, TArray and
 * its views, TMap, TSet and FUtf8String. The tests are independent of each other; many walk a
 * table whose rows carry a reason, which SCOPED_TRACE prints when a row fails. Where a table of
 * results is not enough, the outcome is compared with a simpler reference, such as a
 * character-by-character search or a plain list kept beside the map. Exact spelling is checked
 * through a case-sensitive Equals or std::string, because operator== on FString folds case.
 */
#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Containers/Utf8String.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

TEST(FStringTest, ComparesAndHashesIgnoringCase)
{
	EXPECT_TRUE(FString(TEXT("Hello")) == TEXT("hELLO"));
	// Equals takes case into account unless told otherwise, the opposite of operator== above.
	EXPECT_FALSE(FString(TEXT("Hello")).Equals(TEXT("hello")));
	// Strings that compare equal have to hash equal, or a hashed container would miss a key
	// spelled in another case.
	EXPECT_EQ(GetTypeHash(FString(TEXT("Abc"))), GetTypeHash(FString(TEXT("aBC"))));
	// Find ignores case by default, so B matches the b at index 2.
	EXPECT_EQ(FString(TEXT("a.b.c")).Find(TEXT("B")), 2);
	// The dots stand at 1 and 3; a search from the end meets the one at 3 first.
	EXPECT_EQ(FString(TEXT("a.b.c")).Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd), 3);
}

TEST(FStringTest, ReplaceInlineReplacesEveryMatchLeftToRightWithoutOverlap)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* From;
		const TCHAR* To;
		ESearchCase::Type SearchCase;
		const TCHAR* Expected;
		int32 Count;
		const char* Why;
	};
	// In the fourth row the match at 0 of aaa becomes aab and the last a is copied behind it,
	// giving aaba. If the output were searched again, the aa that each replacement brings in would
	// match without end.
	const FCase Cases[] = {
		{TEXT("a/Users/b and /USERS/c"), TEXT("/users/"), TEXT("<H>"), ESearchCase::IgnoreCase, TEXT("a<H>b and <H>c"), 2, "every match, any case"},
		{TEXT("a/Users/b and /USERS/c"), TEXT("/USERS/"), TEXT("<H>"), ESearchCase::CaseSensitive, TEXT("a/Users/b and <H>c"), 1, "case kept"},
		{TEXT("aaaa"), TEXT("aa"), TEXT("b"), ESearchCase::CaseSensitive, TEXT("bb"), 2, "matches do not overlap"},
		{TEXT("aaa"), TEXT("aa"), TEXT("aab"), ESearchCase::CaseSensitive, TEXT("aaba"), 1, "replaced text is not searched again"},
		{TEXT("xyz"), TEXT("q"), TEXT("r"), ESearchCase::IgnoreCase, TEXT("xyz"), 0, "no match leaves the text"},
		{TEXT("end"), TEXT("end"), TEXT(""), ESearchCase::IgnoreCase, TEXT(""), 1, "a match may be the whole text"},
		{TEXT("ab"), TEXT("abc"), TEXT("x"), ESearchCase::IgnoreCase, TEXT("ab"), 0, "longer than the text"},
		{TEXT("x"), TEXT(""), TEXT("y"), ESearchCase::IgnoreCase, TEXT("x"), 0, "an empty search text replaces nothing"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Text = Case.Text;
		EXPECT_EQ(Text.ReplaceInline(Case.From, Case.To, Case.SearchCase), Case.Count);
		// The count alone would not show a wrong splice, so the text is compared too, with case
		// kept.
		EXPECT_TRUE(Text.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
	}
}

TEST(FStringTest, SearchWithoutCaseAgreesWithFoldingEachCharacter)
{
	// The reference: every position tried, each unit folded. Needles that are all ASCII take a path that folds
	// nothing; the rows put Latin-1 capitals, ASCII neighbours of the letters' case bit and non-ASCII needles in
	// its way.
	const auto FindByFolding = [](const FString& Text, const FString& Needle, int32 Start)
	{
		// The bound keeps Text[I + J] inside the text, and it also ends the loop at once for a
		// needle longer than the text or a start beyond its end, so that both give INDEX_NONE. A
		// negative start is raised to 0.
		for (int32 I = FMath::Max(Start, 0); I + Needle.Len() <= Text.Len(); ++I)
		{
			bool bMatch = true;
			for (int32 J = 0; J < Needle.Len() && bMatch; ++J)
			{
				bMatch = FChar::ToLower(Text[I + J]) == FChar::ToLower(Needle[J]);
			}
			if (bMatch)
			{
				return I;
			}
		}
		// The cast makes both returns int32, as a lambda with a deduced return type requires.
		return static_cast<int32>(INDEX_NONE);
	};
	// The case bit is 0x20: it parts A (0x41) from a (0x61), but also @ (0x40) from the backtick
	// (0x60), so a search that merely sets this bit in every unit would confuse the last two. In
	// the row that looks for K, the letters j, o, c and i (0x6A, 0x6F, 0x63, 0x69) are each a
	// single other bit away from k (0x6B). Digits in front of a needle place the match relative to
	// the steps: in 0123456dEFAULTOBJECT the d is unit 7 and the E is unit 8.
	const struct
	{
		const TCHAR* Text;
		const TCHAR* Needle;
		const char* Why;
	} Cases[] = {
		{TEXT("PinType.bIsConst=FALSE,bisconst=false"), TEXT("bIsConst=False"), "ASCII letters in either case"},
		{TEXT("a@b`c[d{e"), TEXT("`C{"), "the units beside the letters' case bit match only themselves"},
		{TEXT("x@y"), TEXT("`"), "'@' and '`' differ only in the case bit and are no letters"},
		{TEXT("caf\u00C9 CAF\u00E9"), TEXT("caf\u00e9"), "a Latin-1 needle folds Latin-1 capitals"},
		{TEXT("CAF\u00C9 cafe"), TEXT("CAFE"), "an ASCII needle never matches a Latin-1 letter"},
		{TEXT("\u00C0\u00E0A"), TEXT("a"), "Latin-1 a-grave is not 'a'"},
		{TEXT("\u0100\u0101 \u0141"), TEXT("\u0101"), "letters beyond Latin-1 match only themselves"},
		{TEXT("LinkedTo=(A B,),linkedto=("), TEXT("LINKEDTO=("), "several matches, the first found"},
		{TEXT("short"), TEXT("a much longer needle"), "needle longer than the text"},
		{TEXT("0123456789abcdefLinkedTo"), TEXT("linkedto"), "a match at the very end of a text several eight-unit steps long"},
		{TEXT("0123456L0123456lINKEDTO=(xxxxxxxx"), TEXT("linkedto"), "a first unit that starts no match, then a match across an eight-unit step"},
		{TEXT("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxl"), TEXT("L"), "a one-unit needle in the last unit after whole steps of other units"},
		{TEXT("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"), TEXT("AAB"), "every unit starts a candidate"},
		{TEXT("0123456dEFAULTOBJECT=None"), TEXT("defaultobject"), "the first two units of a match stand on both sides of an eight-unit step"},
		{TEXT("dxdxdxdxdxdxdxdxdxdxDEdeDeDefaultObject"), TEXT("DefaultObject"), "first units without the second, then pairs that start no match"},
		{TEXT("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxLt"), TEXT("lT"), "a two-unit needle in the last two units"},
		{TEXT("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxL"), TEXT("lT"), "a two-unit needle whose first unit is the text's last"},
		{TEXT("jJoOcCiIjJoOcCiIjJoOcCiIjJoOcCiIjJoOcCiIjJoOcCiIjJoOcCiIjJoOcCiIjJk"), TEXT("K"),
			"units one bit other than the case bit from a letter match neither case, over whole 32-unit steps"},
		{TEXT("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdefKX"), TEXT("kx"), "a match just after two whole 32-unit steps"},
		{TEXT("@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@`@"), TEXT("`"), "no case bit is set in a unit that is no letter, over a 32-unit step"},
		{TEXT("0123456789abcdef01234567Defaultobject89abcdef0123DEFAULTOBJECT"), TEXT("defaultObject"), "a match in the last eight units of a 32-unit step"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Text = Case.Text;
		// Moving the start one unit at a time shifts the text against any fixed step width, so
		// each row is searched at every alignment. The range runs from -1 to one past the end,
		// which covers starts outside the text as well.
		for (int32 Start = -1; Start <= Text.Len() + 1; ++Start)
		{
			SCOPED_TRACE(Start);
			// A start of -1 stands for the beginning of the text. At Len and Len + 1 the reference
			// finds nothing, since no needle here is empty, and Find has to agree.
			EXPECT_EQ(Text.Find(Case.Needle, ESearchCase::IgnoreCase, ESearchDir::FromStart, Start), Start == -1 ? FindByFolding(Text, Case.Needle, 0) : FindByFolding(Text, Case.Needle, Start));
		}
		FString Replaced = Text;
		FString Expected;
		// Builds the expected replacement from the reference search: copy the text up to the
		// match, write the marker, go on behind the match. For the needle CAFE in the row whose
		// first word ends in a Latin-1 capital, the match is at 5, so units 0 to 4 are copied, the
		// marker follows, and the next round copies the empty rest from 9 and stops.
		for (int32 From = 0, At = FindByFolding(Text, Case.Needle, 0);; At = FindByFolding(Text, Case.Needle, From))
		{
			Expected += Text.Mid(From, (At == INDEX_NONE ? Text.Len() : At) - From);
			if (At == INDEX_NONE)
			{
				break;
			}
			Expected += TEXT("<>");
			From = At + FCString::Strlen(Case.Needle);
		}
		Replaced.ReplaceInline(Case.Needle, TEXT("<>"), ESearchCase::IgnoreCase);
		EXPECT_TRUE(Replaced.Equals(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Replaced);
	}
}

TEST(FStringTest, PrintfFollowsEngineFormatRules)
{
	// The four spaces before ab are the one in the format and three that pad ab to a width of
	// five; %-3d pads 7 on its right instead.
	EXPECT_EQ(FString::Printf(TEXT("%s=%d (%.2f) %5s|%-3d|"), TEXT("x"), 42, 1.5, TEXT("ab"), 7), FString(TEXT("x=42 (1.50)    ab|7  |")));
	// %hs takes narrow text, where %s takes TCHAR text.
	EXPECT_EQ(FString::Printf(TEXT("%hs %lld %u %x %%"), "n", int64(-5), 7u, 255u), FString(TEXT("n -5 7 ff %")));
	// SanitizeFloat drops trailing zeros but leaves one digit after the point, so 2 is written 2.0
	// while 0.125 keeps its three decimals.
	EXPECT_EQ(FString::SanitizeFloat(2.0), FString(TEXT("2.0")));
	EXPECT_EQ(FString::SanitizeFloat(0.125), FString(TEXT("0.125")));
}

TEST(FStringTest, LexToStringWritesANumberInThePrintfFormOfItsType)
{
	struct FCase
	{
		FString Text;
		const char* Expected;
		const char* Why;
	};
	// 1e20 is exact as a double, so its digits in full are a one and twenty zeros. The int8 and
	// uint8 rows matter because those are character types in C++ and could come out as a character
	// instead of a number.
	const FCase Cases[] = {
		{LexToString(2.0), "2.000000", "a double with six decimals, where SanitizeFloat writes 2.0"},
		{LexToString(0.1f), "0.100000", "a float the same"},
		{LexToString(-1234.5678), "-1234.567800", "a negative value, its decimals padded"},
		{LexToString(1e20), "100000000000000000000.000000", "a large value in full, no exponent"},
		{LexToString(0.0000004), "0.000000", "what lies below the sixth decimal is rounded away"},
		{LexToString(-42), "-42", "an integer in full"},
		{LexToString(MIN_int64), "-9223372036854775808", "the lowest 64-bit integer"},
		{LexToString(std::numeric_limits<uint64>::max()), "18446744073709551615", "the highest unsigned one"},
		{LexToString(int8(-3)), "-3", "a small signed integer as a number"},
		{LexToString(uint8(200)), "200", "a byte as a number"},
		{LexToString(true), "true", "a Boolean by name"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Case.Text)), Case.Expected);
	}
}

TEST(FStringTest, FromIntWritesTheDigitsThatPrintfWrites)
{
	// Every digit count, both signs, and the ends of the range (the lowest has no positive counterpart in int32).
	TArray<int32> Numbers = {0, MAX_int32, MIN_int32, MIN_int32 + 1};
	// The loop leaves through the break: at 1000000000 the condition still holds, and another
	// multiplication by ten would overflow int32, whose limit is 2147483647.
	for (int32 Power = 1; Power <= 1000000000; Power *= 10)
	{
		// The values sit on both sides of a change in digit count. For a power of 10 they are 10,
		// 9, -10, -9, 17 and -17.
		Numbers.Append({Power, Power - 1, -Power, 1 - Power, Power + 7, -(Power + 7)});
		if (Power == 1000000000)
		{
			break;
		}
	}
	for (const int32 Number : Numbers)
	{
		EXPECT_TRUE(FString::FromInt(Number).Equals(FString::Printf(TEXT("%d"), Number), ESearchCase::CaseSensitive)) << Number;
	}
}

TEST(FStringTest, AnsiTextWidensByteForByteWhileUtf8TextIsDecoded)
{
	// "café →" as UTF-8 bytes.
	const char* Utf8Bytes = "caf\xc3\xa9 \xe2\x86\x92";
	// Widening gives each byte the unit of the same value, so the accented letter becomes two
	// units and the arrow three, nine in all before the terminator.
	const TCHAR Widened[] = {'c', 'a', 'f', 0xC3, 0xA9, ' ', 0xE2, 0x86, 0x92, 0};
	const TCHAR* Decoded = TEXT("caf\u00e9 \u2192");
	struct FCase
	{
		FString Text;
		const TCHAR* Expected;
		const char* Why;
	};
	// The counts follow the byte layout: caf takes bytes 0 to 2, the accented letter 3 and 4, the
	// space 5 and the arrow 6 to 8. So Append takes the six bytes from 3 on, and the last row adds
	// bytes 3 and 4 singly before the text from 5.
	const FCase Cases[] = {
		{FString(Utf8Bytes), Widened, "the ANSI constructor does not decode"},
		{FString(9, Utf8Bytes), Widened, "nor does the counted one"},
		{FString(ANSI_TO_TCHAR(Utf8Bytes)), Widened, "nor the ANSI conversion"},
		{FString(UTF8_TO_TCHAR(Utf8Bytes)), Decoded, "the UTF-8 conversion decodes"},
		{FString(reinterpret_cast<const UTF8CHAR*>(Utf8Bytes)), Decoded, "so does the UTF8CHAR constructor"},
		{FString(TEXT("")) += Utf8Bytes, Widened, "appending ANSI text widens it"},
		{FString(TEXT("caf")).Append(Utf8Bytes + 3, 6), Widened, "so does appending a counted run"},
		{((FString(TEXT("caf")) += '\xc3') += '\xa9') + FString(Utf8Bytes + 5), Widened, "and appending one ANSI character"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_TRUE(Case.Text.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Case.Text);
	}
	EXPECT_TRUE(FString(Widened) == Utf8Bytes) << "compared with ANSI text byte for byte";
	EXPECT_FALSE(FString(Decoded) == Utf8Bytes);
	// The emoji lies beyond the 16-bit range and is held as two surrogate units, each of which
	// narrows to its own question mark.
	EXPECT_STREQ(TCHAR_TO_ANSI(TEXT("caf\u00e9 \U0001F600")), "caf? ??") << "characters beyond ASCII narrow to '?'";
	EXPECT_STREQ(TCHAR_TO_UTF8(TEXT("caf\u00e9 \u2192")), Utf8Bytes);
}

TEST(FStringTest, ConversionsTakeCountedTextWithoutItsTerminatorAndNullAsNull)
{
	// Wide has four units and Utf8 five bytes before the terminator, so the counts 5 and 6 used
	// below take in the terminator.
	const TCHAR Wide[] = TEXT("caf\u00e9");
	const char Utf8[] = "caf\xc3\xa9";
	struct FCase
	{
		const char* Why;
		const ANSICHAR* Utf8Got;
		int32 Utf8Length;
		const TCHAR* WideGot;
		int32 WideLength;
		const char* ExpectedUtf8;
		const TCHAR* ExpectedWide;
	};
	// The table stores the pointers that Get returns, not copies of the text, so the converters
	// are named objects that live as long as the table does.
	const FTCHARToUTF8 Whole(Wide), Counted(Wide, 3), Terminated(Wide, 5), Null(static_cast<const TCHAR*>(nullptr));
	const FUTF8ToTCHAR WholeBack(Utf8), CountedBack(Utf8, 3), TerminatedBack(Utf8, 6), NullBack(static_cast<const ANSICHAR*>(nullptr));
	const FCase Cases[] = {
		{"a terminated source", Whole.Get(), Whole.Length(), WholeBack.Get(), WholeBack.Length(), Utf8, Wide},
		{"a count stops the conversion", Counted.Get(), Counted.Length(), CountedBack.Get(), CountedBack.Length(), "caf", TEXT("caf")},
		{"a count that takes the terminator converts the text before it", Terminated.Get(), Terminated.Length(),
			TerminatedBack.Get(), TerminatedBack.Length(), Utf8, Wide},
		{"null converts to null", Null.Get(), Null.Length(), NullBack.Get(), NullBack.Length(), nullptr, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The null row is checked apart, because building a std::string or comparing text from a
		// null pointer is undefined.
		if (!Case.ExpectedUtf8)
		{
			EXPECT_EQ(Case.Utf8Got, nullptr);
			EXPECT_EQ(Case.WideGot, nullptr);
			EXPECT_EQ(Case.Utf8Length + Case.WideLength, 0);
			continue;
		}
		EXPECT_EQ(std::string(Case.Utf8Got, Case.Utf8Length), std::string(Case.ExpectedUtf8));
		// The line above compares by length; this one reads up to the terminator, so it shows that
		// one follows the converted text even when the count stopped short of the source's own.
		EXPECT_STREQ(Case.Utf8Got, Case.ExpectedUtf8);
		EXPECT_TRUE(FString(Case.WideLength, Case.WideGot).Equals(Case.ExpectedWide, ESearchCase::CaseSensitive));
		EXPECT_TRUE(FString(Case.WideGot).Equals(Case.ExpectedWide, ESearchCase::CaseSensitive));
	}
}

TEST(FStringTest, Utf8IntoABufferIsWhatTheStringFormWritesWhereverTheTextLeavesAscii)
{
	// Each unit sequence at every offset of an ASCII run, so that it falls at either end of an eight-unit step and
	// across one; the run is long enough for a step before and after it.
	struct FCase
	{
		const char* Why;
		std::u16string Units;
		std::string Expected;
	};
	// An unpaired surrogate is written as U+FFFD, the bytes EF BF BD. In the last row the first
	// high surrogate has no partner, so three replacement bytes come before the four of the pair.
	// Literals such as u"\xd83d" u"A" are split because a hex escape swallows every hex digit
	// after it, and A is one.
	const FCase Cases[] = {
		{"plain ASCII, with a DEL", u"\x7f", "\x7f"},
		{"two bytes", u"\u00e9", "\xc3\xa9"},
		{"the first unit of two bytes", u"\u0080", "\xc2\x80"},
		{"three bytes", u"\u2192", "\xe2\x86\x92"},
		{"the last unit before the surrogates", u"\ud7ff", "\xed\x9f\xbf"},
		{"a surrogate pair is four bytes", u"\U0001F600", "\xf0\x9f\x98\x80"},
		{"an unpaired high surrogate", u"\xd83d", "\xef\xbf\xbd"},
		{"an unpaired low surrogate", u"\xde00", "\xef\xbf\xbd"},
		{"a high surrogate before a plain unit", u"\xd83d" u"A", "\xef\xbf\xbd" "A"},
		{"two high surrogates, the second paired", u"\xd83d\U0001F600", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
	};
	// Twenty units leave room for a whole eight-unit step of ASCII on at least one side of the
	// inserted sequence at any offset.
	const std::u16string Run = u"abcdefghijklmnopqrst";
	std::vector<ANSICHAR> Buffer;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Offset 0 puts the sequence before the run and offset 20 behind it, so it also stands at
		// both ends of the text.
		for (size_t Offset = 0; Offset <= Run.size(); ++Offset)
		{
			const std::u16string Units = Run.substr(0, Offset) + Case.Units + Run.substr(Offset);
			const std::string Expected = std::string(Run.begin(), Run.begin() + Offset) + Case.Expected + std::string(Run.begin() + Offset, Run.end());
			const int32 Len = static_cast<int32>(Units.size());
			// Three bytes per unit is the most that UTF-8 needs: a unit on its own takes at most
			// three, and a surrogate pair takes four for its two units. The buffer gets exactly
			// that size, with no extra byte for a terminator.
			Buffer.assign(static_cast<size_t>(Len) * 3, '#');
			const int32 Written = UE::Core::Utf16ToUtf8(Units.data(), Len, Buffer.data());
			// The buffer is read by the returned length, not up to a terminator, so the # filling
			// behind the text does not matter.
			EXPECT_EQ(std::string(Buffer.data(), Written), Expected) << "at offset " << Offset;
			EXPECT_EQ(UE::Core::Utf16ToUtf8(Units.data(), Len), Expected) << "at offset " << Offset;
		}
	}
	EXPECT_EQ(UE::Core::Utf16ToUtf8(Run.data(), 0, Buffer.data()), 0) << "nothing is written for no text";
}

TEST(FStringTest, LexToStringPrintsNumbersAsPrintfDoes)
{
	// The lowest int64 has no positive counterpart, so a conversion that negates first and then
	// writes digits would overflow on it.
	const struct
	{
		FString Got;
		const TCHAR* Expected;
	} Cases[] = {
		{LexToString(-42), TEXT("-42")},
		{LexToString(std::numeric_limits<int64>::min()), TEXT("-9223372036854775808")},
		{LexToString(std::numeric_limits<uint64>::max()), TEXT("18446744073709551615")},
		{LexToString(uint8(200)), TEXT("200")},
		{LexToString(1.5), TEXT("1.500000")},
		{LexToString(0.1f), TEXT("0.100000")},
		{LexToString(true), TEXT("true")},
		{LexToString(false), TEXT("false")},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_TRUE(Case.Got.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Case.Got);
	}
}

TEST(FStringTest, FormatPutsOrderedArgumentsInPlaceOfTheirIndex)
{
	struct FCase
	{
		const char* Why;
		const TCHAR* Format;
		const TCHAR* Expected;
	};
	// Argument 0 is the text {0} and argument 1 is b%s, so {1}-{0}-{1} becomes b%s-{0}-b%s:
	// inserted text is taken neither as a placeholder nor as a conversion. The index of twenty
	// nines is larger than a uint64 can hold, so reading it must not wrap round to an index that
	// exists.
	const FCase Cases[] = {
		{"each index names its argument, in any order and more than once", TEXT("{1}-{0}-{1}"), TEXT("b%s-{0}-b%s")},
		{"printf conversions are plain text", TEXT("%s %d {2}"), TEXT("%s %d 42")},
		{"an index past the arguments stays as written", TEXT("{5} {10} {99999999999999999999}"), TEXT("{5} {10} {99999999999999999999}")},
		{"braces without a plain index stay as written", TEXT("{} {x} {-1} {0 } {"), TEXT("{} {x} {-1} {0 } {")},
		{"an argument's own braces are not read again", TEXT("{0}{1}"), TEXT("{0}b%s")},
	};
	// Five arguments make 0 to 4 the valid indexes, so {5} is the first one left as written.
	const FStringFormatOrderedArguments Arguments = {FString(TEXT("{0}")), TEXT("b%s"), 42, uint64(7), int64(-3)};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FString::Format(Case.Format, Arguments), FString(Case.Expected));
	}
	EXPECT_EQ(FString::Format(TEXT("{3} {4}"), Arguments), FString(TEXT("7 -3")));
}

TEST(TMapTest, IteratesInInsertionOrderWithCaseInsensitiveKeys)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("b"), 1);
	Map.Add(TEXT("A"), 2);
	// B equals the b added first, so no third element appears: the value 1 becomes 3 and the key's
	// text becomes B, still ahead of A.
	Map.Add(TEXT("B"), 3);
	ASSERT_EQ(Map.Num(), 2);
	TArray<FString> Keys;
	Map.GetKeys(Keys);
	// The second add of a key replaces the element in its first place, key text included, as the engine's TSet does.
	EXPECT_EQ(Keys[0], FString(TEXT("B")));
	EXPECT_EQ(Map.FindRef(TEXT("a")), 2);
	EXPECT_EQ(Map.FindRef(TEXT("b")), 3);
}

TEST(TArrayTest, GetRefAddsReturnTheNewElementWhenTheArrayGrows)
{
	TArray<int32> Array;
	for (int32 Value = 0; Value < 100; ++Value)
	{
		// The write below goes through the returned reference, so a reference into storage the
		// array has just left would lose the value. Even values start from a default element and
		// odd ones from an added value, which covers both calls. Each reference is used before the
		// next add, which may move the elements again.
		int32& Added = Value % 2 == 0 ? Array.AddDefaulted_GetRef() : Array.Add_GetRef(Value);
		Added = Value;
	}
	for (int32 Value = 0; Value < 100; ++Value)
	{
		EXPECT_EQ(Array[Value], Value);
	}
}

TEST(TArrayViewTest, ViewsAndSortsPartOfAnArray)
{
	TArray<int32> Array = {5, 4, 3, 2, 1};
	// The view covers indexes 1 to 3, the values 4, 3 and 2. Sorting it writes into the array
	// itself and leaves the 5 and the 1 at the ends alone.
	TArrayView<int32> Middle(Array.GetData() + 1, 3);
	Middle.Sort();
	EXPECT_EQ(Array, TArray<int32>({5, 2, 3, 4, 1}));
	const TConstArrayView<int32> Whole(Array);
	EXPECT_EQ(Whole.Num(), 5);
	EXPECT_TRUE(Whole.Contains(4));
	EXPECT_EQ(Whole.Last(), 1);
}

TEST(TMapTest, KeepsInsertionOrderAcrossRemovalsAndPacking)
{
	TMap<int32, int32> Map;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		Map.Add(Index, Index);
	}
	// This leaves ninety holes in front of the ten keys 90 to 99.
	for (int32 Index = 0; Index < 90; ++Index)
	{
		Map.Remove(Index);
	}
	// The new key has to come after 99; placed in a freed slot it would be listed before 90.
	// Adding 95 again changes its value and keeps its place.
	Map.Add(1000, 0);
	Map.Add(95, -1);
	TArray<int32> Keys;
	Map.GetKeys(Keys);
	EXPECT_EQ(Keys, TArray<int32>({90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 1000}));
	EXPECT_EQ(Map.FindRef(95), -1);
	EXPECT_EQ(Map.FindRef(1000), 0);
	EXPECT_FALSE(Map.Contains(5));
}

TEST(TArrayTest, AddingZeroElementsToAnEmptyArrayLeavesItEmpty)
{
	TArray<int32> Array;
	Array.AddZeroed(0);
	Array.SetNumZeroed(0);
	Array.AddUninitialized(0);
	EXPECT_TRUE(Array.IsEmpty());
}

TEST(TArrayTest, InsertingNothingBeforeStringsLeavesThemWhole)
{
	// Short strings keep their text inside themselves, long ones on the heap: both kinds, in front of the insert.
	const TArray<FString> Before = {TEXT("a"), FString::ChrN(1000, TEXT('x')), TEXT("b")};
	// The last index equals Num, the position behind the last string, which is a valid place to
	// insert too.
	for (int32 Index = 0; Index <= Before.Num(); ++Index)
	{
		// A fresh copy for each position keeps damage done at one index from showing up at the
		// next.
		TArray<FString> Array = Before;
		Array.Insert(TArray<FString>(), Index);
		EXPECT_EQ(Array.Num(), Before.Num()) << "at " << Index;
		for (int32 Each = 0; Each < Before.Num(); ++Each)
		{
			EXPECT_TRUE(Array[Each].Equals(Before[Each], ESearchCase::CaseSensitive)) << "at " << Index;
		}
	}
}

TEST(TSetTest, FindsEveryKeyThroughGrowthRemovalsAndPacking)
{
	TSet<int64> Set;
	for (int64 Key = 0; Key < 5000; ++Key)
	{
		// Multiples of 4096 have their low twelve bits all zero, so a table that picked its
		// buckets from the low bits of the key alone would put these keys together.
		Set.Add(Key * 4096);
	}
	for (int64 Key = 0; Key < 5000; Key += 2)
	{
		EXPECT_EQ(Set.Remove(Key * 4096), 1);
	}
	for (int64 Key = 0; Key < 100; ++Key)
	{
		// One above a multiple of 4096 is no key from the first loop, so all of these are new:
		// 5000 - 2500 + 100 = 2600.
		Set.Add(Key * 4096 + 1);
	}
	EXPECT_EQ(Set.Num(), 2600);
	for (int64 Key = 0; Key < 5000; ++Key)
	{
		EXPECT_EQ(Set.Contains(Key * 4096), Key % 2 == 1);
	}
	EXPECT_TRUE(Set.Contains(99 * 4096 + 1));
	EXPECT_EQ(Set.Array().Last(), 99 * 4096 + 1);
}

// Random adds, replacements, removals and removals through the iterator, checked after every step against a plain
// list in insertion order; the key range makes maps grow past the size at which they index their keys and pack
// their holes, and the keys differ only in case so that the case-insensitive hash is exercised.
TEST(TMapTest, MatchesAnInsertionOrderedListThroughAddsAndRemovals)
{
	// A fixed seed gives the same sequence on each run, so the step number in a failure message
	// can be reached again.
	std::mt19937 Random(20240611);
	TMap<FString, int32> Map;
	std::vector<std::pair<FString, int32>> Model;
	// Compares with FString's operator==, so Key7 finds an entry stored as kEY7, just as the map
	// should.
	const auto FindInModel = [&Model](const FString& Key)
	{
		return std::find_if(Model.begin(), Model.end(), [&Key](const std::pair<FString, int32>& Entry) { return Entry.first == Key; });
	};
	for (int32 Step = 0; Step < 20000; ++Step)
	{
		// Forty keys in the first half bring many replacements and removals of keys that exist;
		// four hundred in the second half let the map grow.
		const int32 KeyNumber = static_cast<int32>(Random() % (Step < 10000 ? 40 : 400));
		const FString Key = Random() % 2 ? FString::Printf(TEXT("Key%d"), KeyNumber) : FString::Printf(TEXT("kEY%d"), KeyNumber);
		// Six steps in ten add, three remove one key, and one sweeps through the iterator.
		const uint32 Operation = Random() % 10;
		if (Operation < 6)
		{
			Map.Add(Key, Step);
			// A key already present gets its spelling and value replaced where it stands, which is
			// the rule the map follows; a new key goes to the end.
			if (const auto Found = FindInModel(Key); Found != Model.end())
			{
				*Found = {Key, Step};
			}
			else
			{
				Model.emplace_back(Key, Step);
			}
		}
		else if (Operation < 9)
		{
			const auto Found = FindInModel(Key);
			EXPECT_EQ(Map.Remove(Key), Found == Model.end() ? 0 : 1);
			if (Found != Model.end())
			{
				Model.erase(Found);
			}
		}
		else
		{
			// Removing the current element must leave the iterator able to go on, so that ++It
			// reaches the next one without skipping or repeating any. Values are step numbers, so
			// the sweep takes out keys last added at a step divisible by three.
			for (TMap<FString, int32>::TIterator It = Map.CreateIterator(); It; ++It)
			{
				if (It.Value() % 3 == 0)
				{
					It.RemoveCurrent();
				}
			}
			std::erase_if(Model, [](const std::pair<FString, int32>& Entry) { return Entry.second % 3 == 0; });
		}

		// These checks are fatal, because once the map and the list differ, every later step would
		// fail as well.
		ASSERT_EQ(Map.Num(), static_cast<int32>(Model.size())) << "step " << Step;
		size_t Position = 0;
		for (const TPair<FString, int32>& Pair : Map)
		{
			// Guards the reads of Model[Position] below in case the map yields more elements than
			// it counts.
			ASSERT_LT(Position, Model.size());
			ASSERT_TRUE(Pair.Key.Equals(Model[Position].first, ESearchCase::CaseSensitive)) << "step " << Step;
			ASSERT_EQ(Pair.Value, Model[Position].second) << "step " << Step;
			++Position;
		}
		// The lower-case form key7 matches neither stored spelling, Key7 or kEY7, letter for
		// letter, so the lookup depends on case folding.
		const int32* Found = Map.Find(Key.ToLower());
		const auto InModel = FindInModel(Key);
		ASSERT_EQ(Found != nullptr, InModel != Model.end()) << "step " << Step;
		if (Found)
		{
			ASSERT_EQ(*Found, InModel->second);
		}
	}
}

// A map that grew an index and then lost most of its keys packs its holes on the next add and may go back to scanning
// its few slots: keys added then, before and after, are all found, in any letter case.
TEST(TMapTest, FindsEveryKeyWhenPackingTakesAnIndexedMapBackToAScan)
{
	TMap<FString, int32> Map;
	for (int32 Key = 0; Key < 40; ++Key)
	{
		Map.Add(FString::Printf(TEXT("Key%d"), Key), Key);
	}
	// The keys are removed in another spelling than the one they were added in; 36 to 39 remain.
	for (int32 Key = 0; Key < 36; ++Key)
	{
		EXPECT_EQ(Map.Remove(FString::Printf(TEXT("key%d"), Key)), 1);
	}
	for (int32 Key = 100; Key < 130; ++Key)
	{
		Map.Add(FString::Printf(TEXT("Key%d"), Key), Key);
	}
	// Four keys left over and thirty new ones.
	EXPECT_EQ(Map.Num(), 34);
	for (int32 Key = 0; Key < 130; ++Key)
	{
		const int32* Found = Map.Find(FString::Printf(TEXT("KEY%d"), Key));
		// Keys 40 to 99 were never added, so looking them up checks that a miss is reported as
		// one.
		const bool bKept = (Key >= 36 && Key < 40) || Key >= 100;
		ASSERT_EQ(Found != nullptr, bKept) << Key;
		if (Found)
		{
			EXPECT_EQ(*Found, Key);
		}
	}
}

namespace
{
	// Counts the keys alive, so that a set that loses one or destroys one twice as it moves its elements shows it.
	struct FCountedKey
	{
		// One counter for all keys, and nothing resets it, so a test that uses it has to bring it
		// back to 0.
		static inline int32 NumAlive = 0;
		int32 Value = 0;

		explicit FCountedKey(int32 InValue) : Value(InValue) { ++NumAlive; }
		FCountedKey(const FCountedKey& Other) : Value(Other.Value) { ++NumAlive; }
		// A key that was moved from still exists until its destructor runs, so a move counts as
		// one more key, like a copy.
		FCountedKey(FCountedKey&& Other) : Value(Other.Value) { ++NumAlive; }
		// Assignment neither makes nor ends a key, so the defaulted forms rightly leave the
		// counter alone.
		FCountedKey& operator=(const FCountedKey&) = default;
		FCountedKey& operator=(FCountedKey&&) = default;
		~FCountedKey() { --NumAlive; }
		bool operator==(const FCountedKey& Other) const { return Value == Other.Value; }
	};

	// Stands in the key's own namespace so that argument-dependent lookup finds it from the
	// container's code. It reads the same field as operator==, so equal keys hash equal; a
	// negative value wraps round as unsigned, which is well defined.
	uint32 GetTypeHash(const FCountedKey& Key) { return static_cast<uint32>(Key.Value) * 7u; }

	// Lists the keys in iteration order, so that comparing two sets also compares their order,
	// which lookups would not show.
	TArray<int32> ValuesInOrder(const TSet<FCountedKey>& Set)
	{
		TArray<int32> Values;
		for (const FCountedKey& Key : Set)
		{
			Values.Add(Key.Value);
		}
		return Values;
	}
}

// Copies and moves of a set with holes and an index, adds past its room, packing back to a scan and emptying: every
// key is kept in order, each copy stands apart, and every key made is destroyed once.
TEST(TSetTest, KeepsAndDestroysEveryKeyOnceThroughCopiesMovesGrowthAndPacking)
{
	{
		TSet<FCountedKey> Set;
		for (int32 Value = 0; Value < 100; ++Value)
		{
			Set.Add(FCountedKey(Value));
		}
		// The multiples of three from 0 to 99 are 34 values, which leaves 66 keys with holes
		// between them.
		for (int32 Value = 0; Value < 100; Value += 3)
		{
			EXPECT_EQ(Set.Remove(FCountedKey(Value)), 1);
		}
		ASSERT_EQ(Set.Num(), 66);
		EXPECT_EQ(FCountedKey::NumAlive, 66);
		{
			TSet<FCountedKey> Copy(Set);
			// The adds take the copy to 106 keys and past the room it was made with, while Set
			// must stay at 66.
			for (int32 Value = 100; Value < 140; ++Value)
			{
				Copy.Add(FCountedKey(Value));
			}
			TSet<FCountedKey> Moved(MoveTemp(Copy));
			TSet<FCountedKey> Assigned;
			// This key is there to be destroyed by the assignment that follows; if it survived,
			// both the lookup and the count below would show it.
			Assigned.Add(FCountedKey(-1));
			Assigned = Moved;
			EXPECT_EQ(Moved.Num(), 106);
			EXPECT_EQ(Assigned.Num(), 106);
			EXPECT_EQ(ValuesInOrder(Assigned), ValuesInOrder(Moved));
			EXPECT_EQ(ValuesInOrder(Moved).Last(), 139);
			EXPECT_TRUE(Assigned.Contains(FCountedKey(139)));
			EXPECT_FALSE(Assigned.Contains(FCountedKey(-1)));
			EXPECT_FALSE(Set.Contains(FCountedKey(139)));
			// Set, Moved and Assigned hold 66, 106 and 106 keys; Copy, having been moved from,
			// must hold none.
			EXPECT_EQ(FCountedKey::NumAlive, 66 + 106 + 106);
		}
		EXPECT_EQ(FCountedKey::NumAlive, 66);
		// Values already removed are simply not found. Of 95 to 99, 96 and 99 went earlier as
		// multiples of three, so 95, 97 and 98 remain.
		for (int32 Value = 0; Value < 95; ++Value)
		{
			Set.Remove(FCountedKey(Value));
		}
		// The holes outnumber the keys: this add packs them away and the set goes back to scanning its few keys.
		Set.Add(FCountedKey(1000));
		EXPECT_EQ(ValuesInOrder(Set), TArray<int32>({95, 97, 98, 1000}));
		EXPECT_TRUE(Set.Contains(FCountedKey(97)));
		EXPECT_FALSE(Set.Contains(FCountedKey(96)));
		EXPECT_EQ(FCountedKey::NumAlive, 4);
		Set.Empty();
		EXPECT_EQ(FCountedKey::NumAlive, 0);
		// An emptied set has to take keys again, without finding remains of its former index.
		Set.Add(FCountedKey(5));
		EXPECT_TRUE(Set.Contains(FCountedKey(5)));
	}
	EXPECT_EQ(FCountedKey::NumAlive, 0);
}

// Text of every length around the sixteen bytes a string holds in itself, set whole or unit by unit, copied, moved and
// reset: it reads back unit for unit with its terminator, and a string moved from reads as empty.
TEST(FUtf8StringTest, KeepsTextOfEveryLengthThroughAppendsCopiesMovesAndResets)
{
	// The pointer is borrowed from the string passed in. For a literal that string is a temporary,
	// which lives until the end of the full expression and so through the Append call.
	const auto Units = [](const std::string& Text) { return reinterpret_cast<const UTF8CHAR*>(Text.c_str()); };
	const auto Read = [](const FUtf8String& String) { return std::string(reinterpret_cast<const char*>(*String), String.Len()); };
	// Sixteen bytes hold at most fifteen units and a terminator, so 13 to 16 lie on both sides of
	// the change to the heap.
	for (const int32 Length : {0, 1, 13, 14, 15, 16, 29, 300})
	{
		SCOPED_TRACE(Length);
		std::string Text;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			Text += static_cast<char>('a' + Index % 26);
		}
		FUtf8String Whole;
		Whole.Append(Units(Text), Length);
		FUtf8String ByUnit;
		for (const char Unit : Text)
		{
			ByUnit.AppendChar(static_cast<UTF8CHAR>(Unit));
		}
		FUtf8String Copy(Whole);
		FUtf8String Assigned;
		// Gives the target a long text of 32 units first, so the assignment has to replace it, for
		// most lengths with a shorter one.
		Assigned.Append(Units("a longer text than sixteen bytes"), 32);
		Assigned = ByUnit;
		FUtf8String Moved(MoveTemp(Copy));
		for (const FUtf8String* String : {&Whole, &ByUnit, &Assigned, &Moved})
		{
			EXPECT_EQ(String->Len(), Length);
			EXPECT_EQ(Read(*String), Text);
			EXPECT_EQ(static_cast<char>((**String)[Length]), '\0');
		}
		// That a string moved from is empty is this class's own rule; C++ in general promises no
		// particular value.
		EXPECT_TRUE(Copy.IsEmpty());
		EXPECT_STREQ(reinterpret_cast<const char*>(*Copy), "");

		Assigned = MoveTemp(Moved);
		EXPECT_EQ(Read(Assigned), Text);
		EXPECT_TRUE(Moved.IsEmpty());
		Whole.Reset();
		EXPECT_TRUE(Whole.IsEmpty());
		EXPECT_STREQ(reinterpret_cast<const char*>(*Whole), "");
		Whole.Append(Units("end"), 3);
		// Appending behind three units moves the boundary: with a length of 13 the result is 16
		// units, which no longer fit in sixteen bytes with a terminator.
		Whole.Append(Units(Text), Length);
		EXPECT_EQ(Read(Whole), "end" + Text);
	}
}
