/*
 * Checks the regular expression matcher: successive matches, capture groups, flags, search limits,
 * and positions in UTF-16 units. Each matcher holds a pattern and a subject, and FindNext moves it
 * from match to match until it returns false. Group texts and positions are read between those
 * calls and describe the current match.
 */
#include "CoreMinimal.h"
#include "Internationalization/Regex.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

TEST(FRegexTest, FindsMatchesAndCaptureGroupsInOrder)
{
	FRegexMatcher Matcher(FRegexPattern(TEXT("(\\d+)\\s*\\+\\s*(\\d+)(x)?")), TEXT("a 190000 + 16384 > 200000, 5+6x"));
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetCaptureGroup(1), FString(TEXT("190000")));
	EXPECT_EQ(Matcher.GetCaptureGroup(2), FString(TEXT("16384")));
	EXPECT_EQ(Matcher.GetCaptureGroup(3), FString()) << "an unmatched group reads as empty";
	// INDEX_NONE tells a group that took no part apart from one that matched empty text.
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(3), INDEX_NONE);
	EXPECT_EQ(Matcher.GetMatchBeginning(), 2);
	// The end is exclusive: the match starts at 2 and "190000 + 16384" has 14 characters, giving
	// 16.
	EXPECT_EQ(Matcher.GetMatchEnding(), 16);
	// The lone 200000 is passed over because no plus sign follows it.
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetCaptureGroup(0), FString(TEXT("5+6x")));
	EXPECT_FALSE(Matcher.FindNext());
	EXPECT_FALSE(Matcher.FindNext());
}

TEST(FRegexTest, FollowsCaseFlagsLimitsAndUtf16Positions)
{
	FRegexMatcher CaseSensitive(FRegexPattern(TEXT("maximum context length is (\\d+)")), TEXT("Maximum context length is 5"));
	EXPECT_FALSE(CaseSensitive.FindNext());
	FRegexMatcher Caseless(FRegexPattern(TEXT("maximum context length is (\\d+)"), ERegexPatternFlags::CaseInsensitive), TEXT("Maximum context length is 5"));
	ASSERT_TRUE(Caseless.FindNext());
	EXPECT_EQ(Caseless.GetCaptureGroup(1), FString(TEXT("5")));

	FRegexMatcher Positions(FRegexPattern(TEXT("b")), TEXT("\U0001F600—b"));
	ASSERT_TRUE(Positions.FindNext());
	// The emoji takes two units and the dash one, so "b" is at 3.
	EXPECT_EQ(Positions.GetMatchBeginning(), 3) << "positions count UTF-16 units";

	FRegexMatcher Limited(FRegexPattern(TEXT("\\w+")), TEXT("one two three"));
	// Units 4 to 6 are "two"; the end limit 7 is not included.
	Limited.SetLimits(4, 7);
	ASSERT_TRUE(Limited.FindNext());
	EXPECT_EQ(Limited.GetCaptureGroup(0), FString(TEXT("two")));
	EXPECT_FALSE(Limited.FindNext());

	int32 EmptyMatches = 0;
	FRegexMatcher Empty(FRegexPattern(TEXT("x*")), TEXT("ab"));
	while (Empty.FindNext())
	{
		++EmptyMatches;
	}
	// The pattern matches empty text at 0, at 1 and at the end, 2.
	EXPECT_EQ(EmptyMatches, 3) << "empty matches advance";
	EXPECT_FALSE(FRegexMatcher(FRegexPattern(TEXT("(unclosed")), TEXT("(unclosed")).FindNext()) << "a bad pattern matches nothing";
}

TEST(FRegexTest, EmptyMatchesStepOverWholeSurrogatePairs)
{
	TArray<int32> Positions;
	FRegexMatcher Empty(FRegexPattern(TEXT("x*")), TEXT("\U0001F600a\U0001F600"));
	while (Empty.FindNext())
	{
		Positions.Add(Empty.GetMatchBeginning());
	}
	// The emoji fill units 0 to 1 and 3 to 4, so 1 and 4 are skipped, while the end at 5 still
	// counts.
	EXPECT_EQ(Positions, TArray<int32>({0, 2, 3, 5}));
}

TEST(FRegexTest, SubjectsWithUnpairedSurrogatesAndLimitsInsidePairsStillMatch)
{
	// Builds the subject unit by unit, since a lone surrogate is not a valid character for a
	// string literal.
	const auto WithUnit = [](const TCHAR* Before, TCHAR Unit, const TCHAR* After)
	{
		FString Text(Before);
		Text.AppendChar(Unit);
		return Text + After;
	};
	const struct
	{
		FString Subject;
		// Limits and expected positions count units of the whole subject, not from the begin
		// limit. In the last row the limit 1 falls inside the first emoji, and the two "b" are
		// still found at 2 and 5.
		int32 Begin;
		int32 End;
		TArray<int32> Expected;
		const char* Reason;
	} Cases[] = {
		{WithUnit(TEXT("b"), TCHAR(0xD800), TEXT("b")), 0, 3, {0, 2}, "a lone high surrogate is skipped over"},
		{WithUnit(TEXT("b"), TCHAR(0xDC00), TEXT("bb")), 1, 4, {2, 3}, "a lone low surrogate at the begin limit"},
		{FString(TEXT("\U0001F600b\U0001F600b")), 1, 6, {2, 5}, "a begin limit inside a valid pair"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		FRegexMatcher Matcher(FRegexPattern(TEXT("b")), Case.Subject);
		Matcher.SetLimits(Case.Begin, Case.End);
		TArray<int32> Found;
		while (Matcher.FindNext())
		{
			Found.Add(Matcher.GetMatchBeginning());
		}
		EXPECT_EQ(Found, Case.Expected);
	}
}
