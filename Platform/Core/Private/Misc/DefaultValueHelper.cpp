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
	if (Digits == 0)
	{
		return false;
	}
	if (Start < End && (*Start == 'e' || *Start == 'E'))
	{
		int32 Base = 10;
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
		const int32 Digit = FChar::IsDigit(*Start) ? *Start - '0' : (*Start | 0x20) - 'a' + 10;
		Value = FMath::Min<int64>(Value * Base + Digit, int64(MAX_uint32) + 1);
	}
	OutVal = static_cast<int32>(bNegative ? -Value : Value);
	return true;
}
