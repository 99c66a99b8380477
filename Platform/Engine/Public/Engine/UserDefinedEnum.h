#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** An enumeration defined in the editor as an asset; enumerators are "<Enum>::NewEnumeratorN" with display names. */
class UUserDefinedEnum : public UEnum
{
	DECLARE_CLASS_INTRINSIC(UUserDefinedEnum, UEnum, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UUserDefinedEnum() = default;

	/** The display name the user gave the enumerator, else the enumeration's own. */
	ENGINE_API virtual FText GetDisplayNameTextByIndex(int32 InIndex) const override;

	/** Display names by enumerator short name ("NewEnumerator0"), which a copy or a rename keeps. */
	TMap<FName, FText> DisplayNameMap;
};
