/*
 * Quotes strings for failure messages and does the exact comparisons behind the header's
 * CmpHelperEQ overloads.
 */
#include "StringPrinters.h"

void PrintTo(const FString& Value, std::ostream* Os)
{
	*Os << '"' << TCHAR_TO_UTF8(*Value) << '"';
}

void PrintTo(const FName& Value, std::ostream* Os)
{
	PrintTo(Value.ToString(), Os);
}

bool OrlixTestText::Equals(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::CaseSensitive);
}

bool OrlixTestText::Equals(const TArray<FString>& A, const TArray<FString>& B)
{
	// Compared first, so B[Index] stays in range; order matters, so {a, b} differs from {b, a}.
	if (A.Num() != B.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < A.Num(); ++Index)
	{
		if (!Equals(A[Index], B[Index]))
		{
			return false;
		}
	}
	return true;
}
