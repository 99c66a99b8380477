/*
 * Stores a moment as ticks since 0001-01-01 and converts it to and from calendar fields, Unix time
 * and text. DaysFromCivil and CivilFromDays are the two directions between a date and a day count,
 * and the constructor and the date getters rest on them. No time zone is stored: Now holds local
 * clock time and UtcNow holds UTC, so the caller must know which one it has. ParseIso8601 checks
 * its fields before it builds a value, because the constructor asserts on bad ones.
 */
#include "Misc/DateTime.h"
#include "CoreMinimal.h"
#include <ctime>

namespace
{
	// Days before each month in a common year. The 13th entry lets DaysInMonth subtract neighbours
	// for December too.
	constexpr int32 DaysToMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
	// Days from 0001-01-01 to 1970-01-01.
	constexpr int64 UnixEpochDays = 719162;

	int64 DaysFromCivil(int32 Year, int32 Month, int32 Day)
	{
		// The table leaves out the leap day, so it is added for dates after February.
		int64 TotalDays = (Month > 2 && FDateTime::IsLeapYear(Year)) ? 1 : 0;
		const int64 PriorYears = Year - 1;
		// For 1970-01-01 the prior years are 1969: 718685 + 492 - 19 + 4 gives 719162, the value
		// of UnixEpochDays.
		TotalDays += PriorYears * 365 + PriorYears / 4 - PriorYears / 100 + PriorYears / 400 + DaysToMonth[Month - 1] + Day - 1;
		return TotalDays;
	}

	// Civil date of a day count since 0001-01-01 (H. Hinnant's algorithm, shifted to that epoch).
	void CivilFromDays(int64 Days, int32& OutYear, int32& OutMonth, int32& OutDay)
	{
		// Z counts from 0000-03-01. With years starting in March the leap day comes last, so it
		// never shifts the months before it.
		const int64 Z = Days - UnixEpochDays + 719468;
		// An era is 400 years, or 146097 days, after which the calendar repeats. The adjustment
		// makes the division round down for negative counts.
		const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
		const int64 DayOfEra = Z - Era * 146097;
		// The corrections take out the leap days before dividing by 365. For 1970-01-01, Z is
		// 719468, the era 4, the day of the era 135080 and the year of the era 369.
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		// Counts months from March as 0. Day 306 of the year gives 10, which is January, and so
		// belongs to the next civil year: 369 + 1600 + 1 is 1970.
		const int64 MonthPrime = (5 * DayOfYear + 2) / 153;
		OutDay = static_cast<int32>(DayOfYear - (153 * MonthPrime + 2) / 5 + 1);
		OutMonth = static_cast<int32>(MonthPrime < 10 ? MonthPrime + 3 : MonthPrime - 9);
		OutYear = static_cast<int32>(YearOfEra + Era * 400 + (OutMonth <= 2 ? 1 : 0));
	}

	FDateTime FromTimespec(const timespec& Time, bool bLocal)
	{
		std::tm Parts{};
		if (bLocal)
		{
			localtime_r(&Time.tv_sec, &Parts);
		}
		else
		{
			gmtime_r(&Time.tv_sec, &Parts);
		}
		// A tm counts years from 1900 and months from 0. Nanoseconds are cut down to whole
		// milliseconds, not rounded.
		return FDateTime(Parts.tm_year + 1900, Parts.tm_mon + 1, Parts.tm_mday, Parts.tm_hour, Parts.tm_min, Parts.tm_sec,
			static_cast<int32>(Time.tv_nsec / 1000000));
	}

	// Reads exactly Count decimal digits.
	bool ReadDigits(const TCHAR*& Ptr, int32 Count, int32& OutValue)
	{
		OutValue = 0;
		for (int32 Index = 0; Index < Count; ++Index, ++Ptr)
		{
			// The closing zero of the string is not a digit, so a short text stops here and is not
			// read past its end.
			if (!FChar::IsDigit(*Ptr))
			{
				return false;
			}
			OutValue = OutValue * 10 + (*Ptr - '0');
		}
		return true;
	}

	bool ReadLiteral(const TCHAR*& Ptr, TCHAR Expected)
	{
		// The pointer moves only on a match, so a caller can also use this to test for an optional
		// character.
		if (*Ptr != Expected)
		{
			return false;
		}
		++Ptr;
		return true;
	}
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	check(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond));
	Ticks = DaysFromCivil(Year, Month, Day) * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute
		+ Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

FDateTime FDateTime::Now()
{
	timespec Time{};
	clock_gettime(CLOCK_REALTIME, &Time);
	return FromTimespec(Time, true);
}

FDateTime FDateTime::UtcNow()
{
	timespec Time{};
	clock_gettime(CLOCK_REALTIME, &Time);
	return FromTimespec(Time, false);
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	return FDateTime(UnixEpochDays * ETimespan::TicksPerDay + UnixTime * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
	// The division drops the fraction towards zero, so half a second before 1970 also gives 0.
	return (Ticks - UnixEpochDays * ETimespan::TicksPerDay) / ETimespan::TicksPerSecond;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	check(Month >= 1 && Month <= 12);
	return (Month == 2 && IsLeapYear(Year)) ? 29 : DaysToMonth[Month] - DaysToMonth[Month - 1];
}

bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4 == 0) && (Year % 100 != 0 || Year % 400 == 0);
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// The month must be tested before DaysInMonth is called, as that asserts on a month outside 1
	// to 12.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0
		&& Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	CivilFromDays(Ticks / ETimespan::TicksPerDay, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	// The difference is 0 on 1 January, and the added 1 makes the count start at 1.
	return static_cast<int32>(Ticks / ETimespan::TicksPerDay - DaysFromCivil(Year, 1, 1)) + 1;
}

int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour();
	// Midnight and noon both read 12, and 13 reads 1.
	return Hour < 1 ? 12 : (Hour > 12 ? Hour - 12 : Hour);
}

FString FDateTime::ToIso8601() const
{
	// The Z is plain text and nothing is converted, so the value must already be in UTC. The
	// lower-case %s is the milliseconds.
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (Format == nullptr)
	{
		return Result;
	}
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	for (; *Format; ++Format)
	{
		// A percent sign at the very end is printed as it is, which keeps the step below from
		// passing the end of the string.
		if (*Format != '%' || Format[1] == 0)
		{
			Result.AppendChar(*Format);
			continue;
		}
		switch (*++Format)
		{
		case 'a': Result += IsMorning() ? TEXT("am") : TEXT("pm"); break;
		case 'A': Result += IsMorning() ? TEXT("AM") : TEXT("PM"); break;
		case 'd': Result += FString::Printf(TEXT("%02i"), Day); break;
		case 'D': Result += FString::Printf(TEXT("%03i"), GetDayOfYear()); break;
		case 'm': Result += FString::Printf(TEXT("%02i"), Month); break;
		case 'y': Result += FString::Printf(TEXT("%02i"), Year % 100); break;
		case 'Y': Result += FString::Printf(TEXT("%04i"), Year); break;
		case 'h': Result += FString::Printf(TEXT("%02i"), GetHour12()); break;
		case 'H': Result += FString::Printf(TEXT("%02i"), GetHour()); break;
		case 'M': Result += FString::Printf(TEXT("%02i"), GetMinute()); break;
		case 'S': Result += FString::Printf(TEXT("%02i"), GetSecond()); break;
		case 's': Result += FString::Printf(TEXT("%03i"), GetMillisecond()); break;
		// An unknown letter is printed without its percent sign, so %% gives a single one.
		default: Result.AppendChar(*Format); break;
		}
	}
	return Result;
}

// Accepts a date alone, which means midnight, or a date with hours and minutes, then optional
// seconds, fraction and zone. A time with no zone is taken as it stands. The output is left alone
// on failure.
bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	if (DateTimeString == nullptr)
	{
		return false;
	}
	const TCHAR* Ptr = DateTimeString;
	int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
	if (!ReadDigits(Ptr, 4, Year) || !ReadLiteral(Ptr, '-') || !ReadDigits(Ptr, 2, Month) || !ReadLiteral(Ptr, '-') || !ReadDigits(Ptr, 2, Day))
	{
		return false;
	}

	int64 OffsetTicks = 0;
	if (*Ptr == 'T' || *Ptr == 't')
	{
		++Ptr;
		if (!ReadDigits(Ptr, 2, Hour) || !ReadLiteral(Ptr, ':') || !ReadDigits(Ptr, 2, Minute))
		{
			return false;
		}
		if (ReadLiteral(Ptr, ':'))
		{
			if (!ReadDigits(Ptr, 2, Second))
			{
				return false;
			}
			if (ReadLiteral(Ptr, '.'))
			{
				// Any number of fraction digits; the first three are the milliseconds.
				int32 Digits = 0;
				for (; FChar::IsDigit(*Ptr); ++Ptr, ++Digits)
				{
					if (Digits < 3)
					{
						Millisecond = Millisecond * 10 + (*Ptr - '0');
					}
				}
				if (Digits == 0)
				{
					return false;
				}
				// Short fractions are scaled up to milliseconds: ".5" reads as 5 and becomes 500,
				// while ".1239" has already stopped at 123.
				for (; Digits < 3; ++Digits)
				{
					Millisecond *= 10;
				}
			}
		}
		if (*Ptr == 'Z' || *Ptr == 'z')
		{
			++Ptr;
		}
		else if (*Ptr == '+' || *Ptr == '-')
		{
			const int32 Sign = *Ptr++ == '-' ? -1 : 1;
			int32 OffsetHours = 0, OffsetMinutes = 0;
			if (!ReadDigits(Ptr, 2, OffsetHours))
			{
				return false;
			}
			const bool bColon = ReadLiteral(Ptr, ':');
			// The offset may be +02, +0200 or +02:00, but a colon must be followed by minutes.
			if ((bColon || FChar::IsDigit(*Ptr)) && !ReadDigits(Ptr, 2, OffsetMinutes))
			{
				return false;
			}
			if (OffsetHours > 23 || OffsetMinutes > 59)
			{
				return false;
			}
			OffsetTicks = Sign * (OffsetHours * ETimespan::TicksPerHour + OffsetMinutes * ETimespan::TicksPerMinute);
		}
	}
	// Text left over after the zone is an error. Ranges are checked here so that the constructor's
	// own check can't fire on bad input.
	if (*Ptr != 0 || !Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		return false;
	}
	// Subtracting the offset gives UTC: 12:00+02:00 becomes 10:00, and 12:00-02:00 becomes 14:00.
	OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond) - FTimespan(OffsetTicks);
	return true;
}
