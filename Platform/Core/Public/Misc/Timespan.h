/*
 * Keeps a signed time span as one 64-bit tick count, together with the factors that convert it.
 * Constructors and From functions turn units into ticks, the plain getters split the count into
 * clock parts, and the GetTotal functions give the whole span in one unit with its fraction.
 * Arithmetic works on the count alone, so results must stay within the int64 range.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Math/UnrealMathUtility.h"

namespace ETimespan
{
	inline constexpr int64 MaxTicks = 9223372036854775807;
	// Written as a subtraction because the positive literal 9223372036854775808 does not fit in
	// int64.
	inline constexpr int64 MinTicks = -9223372036854775807 - 1;
	inline constexpr int64 NanosecondsPerTick = 100;
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerSecond = 10000000;
	inline constexpr int64 TicksPerMinute = 600000000;
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	// Counts 365 days, with no leap day.
	inline constexpr int64 TicksPerYear = 365 * TicksPerDay;
}

// A span of time in ticks of 100 nanoseconds.
struct FTimespan
{
	constexpr FTimespan() = default;
	constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
	constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds) : FTimespan(0, Hours, Minutes, Seconds) {}
	// The int64 factors make each product 64-bit. Parts may exceed their clock range and carry
	// over: 90 minutes reads back as 1 hour 30 minutes. Nanoseconds below a full tick are dropped,
	// so 250 becomes 2 ticks.
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano = 0)
		: Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute
			+ Seconds * ETimespan::TicksPerSecond + FractionNano / ETimespan::NanosecondsPerTick)
	{
	}

	static FTimespan FromDays(double Days) { return FromTicksRounded(Days * ETimespan::TicksPerDay); }
	static FTimespan FromHours(double Hours) { return FromTicksRounded(Hours * ETimespan::TicksPerHour); }
	static FTimespan FromMinutes(double Minutes) { return FromTicksRounded(Minutes * ETimespan::TicksPerMinute); }
	static FTimespan FromSeconds(double Seconds) { return FromTicksRounded(Seconds * ETimespan::TicksPerSecond); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FromTicksRounded(Milliseconds * ETimespan::TicksPerMillisecond); }
	static FTimespan FromMicroseconds(double Microseconds) { return FromTicksRounded(Microseconds * ETimespan::TicksPerMicrosecond); }
	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static constexpr FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }

	constexpr int64 GetTicks() const { return Ticks; }
	constexpr int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
	// The remainder after whole days: a span of 25 hours gives GetDays 1 and GetHours 1. For
	// negative spans the parts are negative too: -90 seconds gives -1 minute and -30 seconds.
	constexpr int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	constexpr int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	constexpr int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	constexpr int32 GetFractionMilli() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
	constexpr double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	constexpr double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
	constexpr double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
	constexpr double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
	constexpr double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
	constexpr double GetTotalMicroseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMicrosecond; }
	constexpr FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
	constexpr bool IsZero() const { return Ticks == 0; }

	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	// Goes through double and truncates toward zero, so 3 ticks times 0.5 gives 1; counts beyond
	// 2^53 may lose their lowest digits.
	constexpr FTimespan operator*(double Scalar) const { return FTimespan(static_cast<int64>(static_cast<double>(Ticks) * Scalar)); }
	FTimespan& operator+=(const FTimespan& Other) { Ticks += Other.Ticks; return *this; }
	FTimespan& operator-=(const FTimespan& Other) { Ticks -= Other.Ticks; return *this; }
	constexpr auto operator<=>(const FTimespan& Other) const = default;

private:
	// The cast truncates toward zero, so half a tick is first added away from zero: 0.25
	// microseconds is 2.5 ticks and becomes 3, and -0.25 becomes -3.
	static FTimespan FromTicksRounded(double InTicks) { return FTimespan(static_cast<int64>(InTicks >= 0.0 ? InTicks + 0.5 : InTicks - 0.5)); }
	int64 Ticks = 0;
};

FORCEINLINE uint32 GetTypeHash(const FTimespan& Timespan) { return GetTypeHash(Timespan.GetTicks()); }
