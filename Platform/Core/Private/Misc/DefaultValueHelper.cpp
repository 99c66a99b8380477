/*
 * Decides whether the text of a default value is an integer, a float, a vector or a rotator, and
 * parses all but the float. The helpers work on a half-open range of characters, so trimming just
 * moves its ends and copies nothing. IsIntegerText sets the rules for integers and is used again
 * for a float's exponent, and ParseThreeNumbers serves both vectors and rotators. The parsers
 * leave their output alone when the text is not valid.
 */
#include "Misc/DefaultValueHelper.h"
#include "Misc/Char.h"
#include "Math/UnrealMathUtility.h"

namespace
{
	const TCHAR* SkipWhitespace(const TCHAR* Start, const TCHAR* End)
	{
		while (Start < End && FChar::IsWhitespace(*Start))
		{
			++Start;
		}
		return Start;
	}

	const TCHAR* TrimEnd(const TCHAR* Start, const TCHAR* End)
	{
		while (End > Start && FChar::IsWhitespace(End[-1]))
		{
			--End;
		}
		return End;
	}

	const TCHAR* SkipSign(const TCHAR* Start, const TCHAR* End)
	{
		return Start < End && (*Start == '+' || *Start == '-') ? Start + 1 : Start;
	}

	bool IsHexPrefix(const TCHAR* Start, const TCHAR* End)
	{
		// At least one character must follow the prefix. A bare "0x" is therefore treated as
		// decimal and fails at the x.
		return End - Start > 2 && Start[0] == '0' && (Start[1] == 'x' || Start[1] == 'X');
	}

	/** True when [Start, End) is an integer; OutBase gets 10 or 16. */
	bool IsIntegerText(const TCHAR* Start, const TCHAR* End, int32& OutBase)
	{
		Start = SkipSign(Start, End);
		OutBase = IsHexPrefix(Start, End) ? 16 : 10;
		if (OutBase == 16)
		{
			Start += 2;
		}
		// Catches empty text and a sign with nothing after it, which the loop below would let
		// through.
		if (Start == End)
		{
			return false;
		}
		for (; Start < End; ++Start)
		{
			if (OutBase == 16 ? !FChar::IsHexDigit(*Start) : !FChar::IsDigit(*Start))
			{
				return false;
			}
		}
		return true;
	}
}

bool FDefaultValueHelper::IsStringValidInteger(const FString& Source)
{
	const TCHAR* Start = SkipWhitespace(*Source, *Source + Source.Len());
	int32 Base = 10;
	return IsIntegerText(Start, TrimEnd(Start, *Source + Source.Len()), Base);
}

bool FDefaultValueHelper::IsStringValidFloat(const FString& Source)
{
	const TCHAR* Start = SkipWhitespace(*Source, *Source + Source.Len());
	const TCHAR* End = TrimEnd(Start, *Source + Source.Len());
	// One closing f is allowed, as in "1.5f", and is taken off before the number is checked.
	if (End > Start && (End[-1] == 'f' || End[-1] == 'F'))
	{
		--End;
	}
	Start = SkipSign(Start, End);
	int32 Digits = 0;
	bool bDot = false;
	for (; Start < End && (FChar::IsDigit(*Start) || (*Start == '.' && !bDot)); ++Start)
	{
		bDot |= *Start == '.';
		Digits += *Start != '.';
	}
	// Digits may stand on either side of the dot, so "1." and ".5" pass, but "." alone does not.
	if (Digits == 0)
	{
		return false;
	}
	if (Start < End && (*Start == 'e' || *Start == 'E'))
	{
		int32 Base = 10;
		// The exponent needs at least one digit and may have a sign. The base test turns away a
		// hexadecimal one such as "1e0x10".
		return IsIntegerText(Start + 1, End, Base) && Base == 10;
	}
	return Start == End;
}

bool FDefaultValueHelper::ParseInt(const FString& Source, int32& OutVal)
{
	const TCHAR* Start = SkipWhitespace(*Source, *Source + Source.Len());
	const TCHAR* End = TrimEnd(Start, *Source + Source.Len());
	int32 Base = 10;
	if (!IsIntegerText(Start, End, Base))
	{
		return false;
	}
	const bool bNegative = *Start == '-';
	Start = SkipSign(Start, End) + (Base == 16 ? 2 : 0);
	int64 Value = 0;
	for (; Start < End; ++Start)
	{
		// Setting bit 0x20 makes a letter lower case, so both F and f give 15. IsIntegerText has
		// already ruled out other characters.
		const int32 Digit = FChar::IsDigit(*Start) ? *Start - '0' : (*Start | 0x20) - 'a' + 10;
		// The cap keeps a long run of digits from overflowing the int64. Unsigned 32-bit values
		// are let through, so 0xFFFFFFFF comes out as -1.
		Value = FMath::Min<int64>(Value * Base + Digit, int64(MAX_uint32) + 1);
	}
	OutVal = static_cast<int32>(bNegative ? -Value : Value);
	return true;
}

namespace
{
	/** The three numbers of "A,B,C" (white space anywhere), when each is a number IsStringValidFloat accepts. */
	bool ParseThreeNumbers(const FString& Source, double (&OutValues)[3])
	{
		FString Compact;
		for (const TCHAR Char : Source)
		{
			if (!FChar::IsWhitespace(Char))
			{
				Compact.AppendChar(Char);
			}
		}
		TArray<FString> Parts;
		// Empty parts are kept, so "1,,3" has three parts and fails on the middle one, while
		// "1,2,3," has four and fails on the count.
		Compact.ParseIntoArray(Parts, TEXT(","), false);
		if (Parts.Num() != 3)
		{
			return false;
		}
		for (int32 Index = 0; Index < 3; ++Index)
		{
			if (!FDefaultValueHelper::IsStringValidFloat(Parts[Index]))
			{
				return false;
			}
			OutValues[Index] = FCString::Atod(*Parts[Index]);
		}
		return true;
	}
}

bool FDefaultValueHelper::IsStringValidVector(const FString& Source)
{
	double Values[3];
	return ParseThreeNumbers(Source, Values);
}

bool FDefaultValueHelper::IsStringValidRotator(const FString& Source)
{
	return IsStringValidVector(Source);
}

bool FDefaultValueHelper::ParseVector(const FString& Source, FVector& OutVal)
{
	double Values[3];
	if (!ParseThreeNumbers(Source, Values))
	{
		return false;
	}
	OutVal = FVector(Values[0], Values[1], Values[2]);
	return true;
}

bool FDefaultValueHelper::ParseRotator(const FString& Source, FRotator& OutVal)
{
	double Values[3];
	if (!ParseThreeNumbers(Source, Values))
	{
		return false;
	}
	// The three numbers are pitch, yaw and roll, in that order.
	OutVal = FRotator(Values[0], Values[1], Values[2]);
	return true;
}
