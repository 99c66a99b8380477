#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UEnum;
class UUserDefinedEnum;

/** The enumeration editor's operations on user-defined enumerations. */
class FEnumEditorUtils
{
public:
	/** A new enumeration in InParent with one enumerator, "NewEnumerator0" shown as "NewEnumerator0". */
	UNREALED_API static UEnum* CreateUserDefinedEnum(UObject* InParent, FName EnumName, EObjectFlags Flags);
	/** Appends "NewEnumerator<N>" with the next value. */
	UNREALED_API static void AddNewEnumeratorForUserDefinedEnum(UUserDefinedEnum* Enum);
	/** Shows enumerator Index as NewDisplayName; false for an index outside the enumerators or a name another one shows. */
	UNREALED_API static bool SetEnumeratorDisplayName(UUserDefinedEnum* Enum, int32 EnumeratorIndex, FText NewDisplayName);
	/** Marks the enumeration as bit flags ("Bitflags" metadata) or removes the mark. */
	UNREALED_API static void SetEnumeratorBitflagsTypeState(UUserDefinedEnum* Enum, bool bBitflagsType);
};
