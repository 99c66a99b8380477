#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** Base of classes that hold static functions Blueprints call. */
class UBlueprintFunctionLibrary : public UObject
{
	DECLARE_CLASS_INTRINSIC(UBlueprintFunctionLibrary, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlueprintFunctionLibrary() = default;
};
