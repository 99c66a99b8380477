#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Checks and reads default values written as text (surrounding whitespace allowed). */
class CORE_API FDefaultValueHelper
{
public:
	/** A decimal integer with an optional sign, or a hexadecimal one after "0x". */
	static bool IsStringValidInteger(const FString& Source);
	/** A decimal number with an optional sign, fraction, exponent and trailing "f". */
	static bool IsStringValidFloat(const FString& Source);
	/** Reads an integer written as IsStringValidInteger accepts; false (OutVal untouched) otherwise. */
	static bool ParseInt(const FString& Source, int32& OutVal);
};
