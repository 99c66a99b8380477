#pragma once

#include "CoreTypes.h"
#include <algorithm>
#include <cmath>
#include <limits>

#define UE_PI (3.1415926535897932f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define MAX_int32 (std::numeric_limits<int32>::max())
#define MIN_int32 (std::numeric_limits<int32>::min())
#define MAX_int64 (std::numeric_limits<int64>::max())
#define MIN_int64 (std::numeric_limits<int64>::min())
#define MAX_uint32 (std::numeric_limits<uint32>::max())
#define MAX_uint16 (std::numeric_limits<uint16>::max())
#define MAX_uint8 (std::numeric_limits<uint8>::max())
#define MAX_flt (std::numeric_limits<float>::max())
#define MAX_dbl (std::numeric_limits<double>::max())

struct FMath
{
	template <typename T> static constexpr T Min(T A, T B) { return B < A ? B : A; }
	template <typename T> static constexpr T Max(T A, T B) { return A < B ? B : A; }
	template <typename T> static constexpr T Min3(T A, T B, T C) { return Min(Min(A, B), C); }
	template <typename T> static constexpr T Max3(T A, T B, T C) { return Max(Max(A, B), C); }
	template <typename T> static constexpr T Clamp(T X, T Lo, T Hi) { return X < Lo ? Lo : (Hi < X ? Hi : X); }
	template <typename T> static constexpr T Abs(T A) { return A < T(0) ? -A : A; }
	template <typename T> static constexpr T Sign(T A) { return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0)); }
	template <typename T> static constexpr T Square(T A) { return A * A; }
	template <typename T> static constexpr bool IsWithin(T X, T Lo, T Hi) { return X >= Lo && X < Hi; }
	template <typename T> static constexpr bool IsWithinInclusive(T X, T Lo, T Hi) { return X >= Lo && X <= Hi; }
	template <typename T, typename U> static constexpr T Lerp(const T& A, const T& B, const U& Alpha) { return static_cast<T>(A + Alpha * (B - A)); }
	template <typename T> static constexpr T DivideAndRoundUp(T Dividend, T Divisor) { return (Dividend + Divisor - 1) / Divisor; }
	template <typename T> static constexpr T DivideAndRoundDown(T Dividend, T Divisor) { return Dividend / Divisor; }
	template <typename T> static constexpr T GridSnap(T Location, T Grid) { return Grid == T(0) ? Location : static_cast<T>(std::floor((Location + Grid / T(2)) / Grid) * Grid); }

	static double Sqrt(double V) { return std::sqrt(V); }
	static float Sqrt(float V) { return std::sqrt(V); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	static double Loge(double V) { return std::log(V); }
	static double Exp(double V) { return std::exp(V); }
	static double Sin(double V) { return std::sin(V); }
	static double Cos(double V) { return std::cos(V); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	static double Fmod(double X, double Y) { return std::fmod(X, Y); }
	static bool IsNaN(double V) { return std::isnan(V); }
	static bool IsFinite(double V) { return std::isfinite(V); }
	static bool IsNearlyEqual(double A, double B, double Tolerance = UE_DOUBLE_SMALL_NUMBER) { return std::abs(A - B) <= Tolerance; }
	static bool IsNearlyZero(double A, double Tolerance = UE_DOUBLE_SMALL_NUMBER) { return std::abs(A) <= Tolerance; }

	// 64 for zero, as the engine's.
	static uint64 CountTrailingZeros64(uint64 Value) { return Value == 0 ? 64 : static_cast<uint64>(__builtin_ctzll(Value)); }

	static int32 TruncToInt(double V) { return static_cast<int32>(V); }
	static int32 FloorToInt(float V) { return static_cast<int32>(std::floor(V)); }
	static int64 FloorToInt(double V) { return FloorToInt64(V); }
	static int32 CeilToInt(double V) { return static_cast<int32>(std::ceil(V)); }
	static int32 RoundToInt(double V) { return static_cast<int32>(std::floor(V + 0.5)); }
	static int64 FloorToInt64(double V) { return static_cast<int64>(std::floor(V)); }
	static int64 RoundToInt64(double V) { return static_cast<int64>(std::floor(V + 0.5)); }
	static double FloorToDouble(double V) { return std::floor(V); }
	static double CeilToDouble(double V) { return std::ceil(V); }
	static double RoundToDouble(double V) { return std::floor(V + 0.5); }
	static float FloorToFloat(float V) { return std::floor(V); }
	static float RoundToFloat(float V) { return std::floor(V + 0.5f); }
	static double Frac(double V) { return V - std::floor(V); }

	// Uniform random numbers from one process-wide generator (not for secrets).
	static CORE_API int32 Rand();
	// Between 0 and 1, both included: the low 24 bits of Rand(), all that a float's mantissa holds.
	static float FRand()
	{
		constexpr int32 RandMax = 0x00ffffff;
		return static_cast<float>(Rand() & RandMax) / static_cast<float>(RandMax);
	}
	static CORE_API double FRandRange(double Lo, double Hi);
	static CORE_API int32 RandRange(int32 Lo, int32 Hi);
	static CORE_API void RandInit(int32 Seed);
};
