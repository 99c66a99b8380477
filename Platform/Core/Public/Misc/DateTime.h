#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"

enum class EDayOfWeek : uint8 { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
enum class EMonthOfYear : uint8 { January = 1, February, March, April, May, June, July, August, September, October, November, December };

// A date and time in ticks of 100 nanoseconds since 0001-01-01 00:00:00 of the proleptic Gregorian
// calendar. The default value (zero ticks) is MinValue(). Now() is local time, UtcNow() is UTC, both to
// the millisecond as the engine's clock reports them.
struct FDateTime
{
	// User-provided and not noexcept, as the engine's (a class holding a date is not nothrow default-constructible).
	constexpr FDateTime() {}
	constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	CORE_API FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	CORE_API static FDateTime Now();
	CORE_API static FDateTime UtcNow();
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }
	CORE_API static FDateTime FromUnixTimestamp(int64 UnixTime);

	CORE_API static int32 DaysInMonth(int32 Year, int32 Month);
	static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
	CORE_API static bool IsLeapYear(int32 Year);
	CORE_API static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	// "yyyy-mm-dd", optionally followed by "Thh:mm[:ss[.fff...]]" and "Z" or an offset "+hh[:mm]"/"-hh[:mm]";
	// an offset is converted to UTC. False (and the value untouched) for anything else.
	CORE_API static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);

	constexpr int64 GetTicks() const { return Ticks; }
	FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }
	CORE_API void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	CORE_API int32 GetYear() const;
	CORE_API int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
	CORE_API int32 GetDay() const;
	EDayOfWeek GetDayOfWeek() const { return static_cast<EDayOfWeek>((Ticks / ETimespan::TicksPerDay) % 7); }
	CORE_API int32 GetDayOfYear() const;
	int32 GetHour() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	CORE_API int32 GetHour12() const;
	int32 GetMinute() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	bool IsMorning() const { return GetHour() < 12; }
	bool IsAfternoon() const { return GetHour() >= 12; }

	CORE_API int64 ToUnixTimestamp() const;
	// "yyyy-mm-ddThh:mm:ss.fffZ". The value is taken as UTC.
	CORE_API FString ToIso8601() const;
	// "yyyy.mm.dd-hh.mm.ss".
	CORE_API FString ToString() const;
	// %a am/pm, %A AM/PM, %d day, %D day of year, %m month, %y two-digit year, %Y year, %h 12-hour,
	// %H 24-hour, %M minute, %S second, %s millisecond; any other character after % is copied.
	CORE_API FString ToString(const TCHAR* Format) const;

	FDateTime operator+(const FTimespan& Other) const { return FDateTime(Ticks + Other.GetTicks()); }
	FDateTime operator-(const FTimespan& Other) const { return FDateTime(Ticks - Other.GetTicks()); }
	FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Other) { Ticks += Other.GetTicks(); return *this; }
	FDateTime& operator-=(const FTimespan& Other) { Ticks -= Other.GetTicks(); return *this; }
	bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }
	bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }

private:
	int64 Ticks = 0;
};

FORCEINLINE uint32 GetTypeHash(const FDateTime& DateTime) { return GetTypeHash(DateTime.GetTicks()); }
