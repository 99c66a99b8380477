#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

/** The part of a Blueprint the runtime knows: the class it generates. */
class UBlueprintCore : public UObject
{
	DECLARE_CLASS_INTRINSIC(UBlueprintCore, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlueprintCore() = default;

	TSubclassOf<UObject> SkeletonGeneratedClass;
	TSubclassOf<UObject> GeneratedClass;
};
