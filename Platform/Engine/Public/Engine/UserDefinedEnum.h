#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** An enumeration defined in the editor as an asset; enumerators are "<Enum>::NewEnumeratorN" with display names. */
class UUserDefinedEnum : public UEnum
{
	DECLARE_CLASS_INTRINSIC(UUserDefinedEnum, UEnum, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UUserDefinedEnum() = default;

	/** A copy, or an enumeration saved under another name, keys its display names by its enumerators' new names. */
	ENGINE_API void PostLoad() override;

	/** Display names by enumerator name. */
	TMap<FName, FText> DisplayNameMap;
};
