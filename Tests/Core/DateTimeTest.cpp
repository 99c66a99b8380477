/*
 * Pins down the date, time span and clock types: tick arithmetic, calendar fields, text formats
 * and ISO 8601 parsing. Expected values are either literal numbers or dates built from their
 * parts, so the constructor checks at the top support the later tests. The parsing test runs one
 * table of accepted texts and one of rejected texts, then sends the current time through text and
 * back.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "Misc/DateTime.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

TEST(FDateTimeTest, CountsTicksFromYearOne)
{
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	EXPECT_EQ(FDateTime::MinValue(), FDateTime());
	// A tick is 100 ns, so a day has 864,000,000,000 of them; 719,162 days lie between year 1 and
	// 1970, and their product is this number.
	EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000);
	EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
	// The 42 milliseconds are dropped, as a Unix timestamp counts whole seconds.
	EXPECT_EQ(FDateTime(2025, 1, 31, 9, 5, 7, 42).ToUnixTimestamp(), 1738314307);
	// The constructor reaches only whole milliseconds. Adding 10,000 - 1 ticks gives the last tick
	// of year 9999.
	EXPECT_EQ(FDateTime::MaxValue(), FDateTime(9999, 12, 31, 23, 59, 59, 999) + FTimespan(ETimespan::TicksPerMillisecond - 1));

	const FDateTime Leap(2024, 2, 29, 23, 59, 58, 999);
	EXPECT_EQ(Leap.GetYear(), 2024);
	EXPECT_EQ(Leap.GetMonth(), 2);
	EXPECT_EQ(Leap.GetDay(), 29);
	EXPECT_EQ(Leap.GetHour(), 23);
	EXPECT_EQ(Leap.GetMinute(), 59);
	EXPECT_EQ(Leap.GetSecond(), 58);
	EXPECT_EQ(Leap.GetMillisecond(), 999);
	// 31 days of January plus 29 make day 60, counting from 1.
	EXPECT_EQ(Leap.GetDayOfYear(), 60);
	EXPECT_EQ(Leap.GetDayOfWeek(), EDayOfWeek::Thursday);
	EXPECT_EQ((FDateTime(2024, 3, 1) - FDateTime(2024, 2, 28)).GetTicks(), 2 * ETimespan::TicksPerDay);
	// A century year is a leap year only if 400 divides it, so 1900 has 28 days in February and
	// 2000 has 29.
	EXPECT_EQ(FDateTime::DaysInMonth(1900, 2), 28);
	EXPECT_EQ(FDateTime::DaysInMonth(2000, 2), 29);
}

TEST(FDateTimeTest, FormatsAsTheEngine)
{
	const FDateTime Time(2025, 1, 31, 9, 5, 7, 42);
	EXPECT_EQ(Time.ToIso8601(), FString(TEXT("2025-01-31T09:05:07.042Z")));
	EXPECT_EQ(Time.ToString(), FString(TEXT("2025.01.31-09.05.07")));
	// %D is the day of the year padded to three digits, and an unknown code such as %q yields its
	// bare letter. A case-sensitive comparison is needed to tell %a from %A.
	EXPECT_TRUE(Time.ToString(TEXT("%y|%D|%h%a|%A|%%|%q")).Equals(TEXT("25|031|09am|AM|%|q"), ESearchCase::CaseSensitive));
	// On the 12-hour clock hour 0 shows as 12, and hour 13 as 01.
	EXPECT_EQ(FDateTime(2025, 1, 31, 0, 0).ToString(TEXT("%h")), FString(TEXT("12")));
	EXPECT_EQ(FDateTime(2025, 1, 31, 13, 0).ToString(TEXT("%h%a")), FString(TEXT("01pm")));
}

TEST(FDateTimeTest, ParsesIso8601AndRoundTrips)
{
	struct FCase
	{
		const TCHAR* Text;
		FDateTime Expected;
		const char* Why;
	};
	// Expected is in UTC, so the offset is subtracted: 09:05:07+02:00 becomes 07:05:07, and
	// 01:00-0230 becomes 03:30. Fractions are read by place, so .5 is 500 ms, and digits past the
	// third are cut off, not rounded.
	const FCase Cases[] = {
		{TEXT("2025-01-31T09:05:07.042Z"), FDateTime(2025, 1, 31, 9, 5, 7, 42), "the engine's own form"},
		{TEXT("2025-01-31"), FDateTime(2025, 1, 31), "date only"},
		{TEXT("2025-01-31T09:05"), FDateTime(2025, 1, 31, 9, 5), "no seconds"},
		{TEXT("2025-01-31T09:05:07.5"), FDateTime(2025, 1, 31, 9, 5, 7, 500), "one fraction digit"},
		{TEXT("2025-01-31T09:05:07.123456789Z"), FDateTime(2025, 1, 31, 9, 5, 7, 123), "extra fraction digits"},
		{TEXT("2025-01-31T09:05:07+02:00"), FDateTime(2025, 1, 31, 7, 5, 7), "offset east"},
		{TEXT("2025-01-01T01:00:00-0230"), FDateTime(2025, 1, 1, 3, 30), "offset west without colon"},
		{TEXT("2024-12-31T23:30:00-01"), FDateTime(2025, 1, 1, 0, 30), "hour-only offset crossing the year"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FDateTime Parsed;
		ASSERT_TRUE(FDateTime::ParseIso8601(Case.Text, Parsed));
		EXPECT_EQ(Parsed, Case.Expected);
	}

	const TCHAR* Bad[] = {TEXT(""), TEXT("2025-1-31"), TEXT("2025-02-30"), TEXT("2025-01-31T25:00:00Z"), TEXT("2025-01-31T09:05:07Zjunk"),
		TEXT("2025-01-31 09:05:07"), TEXT("2025-01-31T09:05:07."), TEXT("not a date")};
	for (const TCHAR* Text : Bad)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Text));
		// 42 ticks mark the output, so that a parser which stores a partial result before failing
		// is caught. "2025-01-31T09:05:07Zjunk", for example, is valid up to its last characters.
		FDateTime Parsed(42);
		EXPECT_FALSE(FDateTime::ParseIso8601(Text, Parsed));
		EXPECT_EQ(Parsed.GetTicks(), 42);
	}

	const FDateTime Now = FDateTime::UtcNow();
	FDateTime RoundTrip;
	ASSERT_TRUE(FDateTime::ParseIso8601(*Now.ToIso8601(), RoundTrip));
	EXPECT_EQ(RoundTrip, Now) << "UtcNow has millisecond resolution, as the ISO form";
}

TEST(FTimespanTest, ConvertsUnits)
{
	EXPECT_EQ(FTimespan::FromSeconds(1.5).GetTicks(), 15000000);
	// One day, 2 hours, 3 minutes and 4 seconds: 86400 + 7200 + 180 + 4 = 93784.
	EXPECT_EQ(FTimespan(1, 2, 3, 4).GetTotalSeconds(), 93784.0);
	EXPECT_EQ(FTimespan::FromDays(1).GetTicks(), ETimespan::TicksPerDay);
	// GetSeconds and GetFractionMilli return parts, not totals: 2500 ms splits into 2 s and 500
	// ms.
	EXPECT_EQ(FTimespan::FromMilliseconds(2500).GetSeconds(), 2);
	EXPECT_EQ(FTimespan::FromMilliseconds(2500).GetFractionMilli(), 500);
	EXPECT_LT(FTimespan::FromHours(1), FTimespan::FromHours(2));

	const double Start = FPlatformTime::Seconds();
	// Two readings may be equal, so only a step backwards fails.
	EXPECT_GE(FPlatformTime::Seconds(), Start);
	// Cycles and seconds must count from the same origin. The one-second tolerance covers the time
	// between the two calls.
	EXPECT_NEAR(FPlatformTime::ToMilliseconds64(FPlatformTime::Cycles64()) / 1000.0, FPlatformTime::Seconds(), 1.0);
}
