/*
 * Wraps one string as display text: the factories copy or move a string in, and comparison,
 * formatting and number output work on it directly. Nothing here looks up a culture, so numbers
 * get comma groups, a point and at most three decimals everywhere.
 */
#include "Internationalization/Text.h"
#include <cmath>

FText::FText() = default;

FText::FText(FText&& Other) = default;

FText& FText::operator=(FText&& Other) = default;

FText FText::FromString(const WIDECHAR* String)
{
	return FromString(FString(String));
}

FText FText::FromString(const FString& String)
{
	FText Result;
	Result.Value = String;
	return Result;
}

FText FText::FromString(FString&& String)
{
	FText Result;
	Result.Value = MoveTemp(String);
	return Result;
}

const FString& FText::ToString() const
{
	return Value;
}

bool FText::IsEmpty() const
{
	return Value.IsEmpty();
}

bool FText::EqualTo(const FText& Other, const ETextComparisonLevel::Type ComparisonLevel) const
{
	// Primary and Secondary ignore case; the other levels compare case too.
	const bool bIgnoreCase = ComparisonLevel == ETextComparisonLevel::Primary || ComparisonLevel == ETextComparisonLevel::Secondary;
	return Value.Equals(Other.Value, bIgnoreCase ? ESearchCase::IgnoreCase : ESearchCase::CaseSensitive);
}

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}

FText FText::FormatOrdered(const FText& Pattern, const FText* Args, int32 NumArgs)
{
	FString Result = Pattern.ToString();
	for (int32 I = 0; I < NumArgs; ++I)
	{
		// A placeholder numbered NumArgs or higher stays in the result as written.
		Result.ReplaceInline(*FString::Printf(TEXT("{%d}"), I), *Args[I].ToString(), ESearchCase::CaseSensitive);
	}
	return FromString(MoveTemp(Result));
}

FText FText::AsNumber(double Value)
{
	// The integral and fractional parts are rounded apart, as the engine's decimal formatter does.
	const double Magnitude = std::fabs(Value);
	double Integral = std::trunc(Magnitude);
	double Thousandths = std::nearbyint((Magnitude - Integral) * 1000.0);
	// A fraction can round up to a whole: 0.9996 gives 1000 thousandths, carried to print 1, not
	// 0.1.
	if (Thousandths >= 1000.0)
	{
		Integral += 1.0;
		Thousandths = 0.0;
	}
	const FString Digits = FString::Printf(TEXT("%.0f"), Integral);
	FString Result;
	for (int32 Index = 0; Index < Digits.Len(); ++Index)
	{
		const int32 Remaining = Digits.Len() - Index;
		Result.AppendChar(Digits[Index]);
		// For 1234 the comma follows the first digit, where Remaining is 4.
		if (Remaining > 1 && Remaining % 3 == 1)
		{
			Result.AppendChar(TEXT(','));
		}
	}
	if (Thousandths > 0.0)
	{
		// Padding keeps leading zeros: 0.05 gives 050, trimmed to 05.
		FString Fraction = FString::Printf(TEXT("%03d"), static_cast<int32>(Thousandths));
		while (Fraction.EndsWith(TEXT("0")))
		{
			Fraction.LeftChopInline(1);
		}
		Result += TEXT(".") + Fraction;
	}
	// Tested after rounding, so -0.0001 prints 0 without a sign.
	const bool bNegative = Value < 0.0 && (Integral > 0.0 || Thousandths > 0.0);
	return FromString(bNegative ? TEXT("-") + Result : Result);
}
