#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

/** Checks and reads default values written as text (surrounding whitespace allowed). */
class FDefaultValueHelper
{
public:
	/** A decimal integer with an optional sign, or a hexadecimal one after "0x". */
	static CORE_API bool IsStringValidInteger(const FString& Source);
	/** A decimal number with an optional sign, fraction, exponent and trailing "f". */
	static CORE_API bool IsStringValidFloat(const FString& Source);
	/** Reads an integer written as IsStringValidInteger accepts; false (OutVal untouched) otherwise. */
	static CORE_API bool ParseInt(const FString& Source, int32& OutVal);
	/** Three numbers as IsStringValidFloat accepts them, separated by commas ("1.0,2.0,3.0"); white space anywhere. */
	static CORE_API bool IsStringValidVector(const FString& Source);
	/** The three angles pitch, yaw and roll, written as IsStringValidVector accepts. */
	static CORE_API bool IsStringValidRotator(const FString& Source);
	/** Reads X, Y and Z written as IsStringValidVector accepts; false (OutVal untouched) otherwise. */
	static CORE_API bool ParseVector(const FString& Source, FVector& OutVal);
	/** Reads pitch, yaw and roll written as IsStringValidRotator accepts; false (OutVal untouched) otherwise. */
	static CORE_API bool ParseRotator(const FString& Source, FRotator& OutVal);
};
