#include "Internationalization/Text.h"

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
		Result.ReplaceInline(*FString::Printf(TEXT("{%d}"), I), *Args[I].ToString(), ESearchCase::CaseSensitive);
	}
	return FromString(MoveTemp(Result));
}
