#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** A material function or a function instance. */
class ENGINE_API UMaterialFunctionInterface : public UObject
{
	DECLARE_CLASS_INTRINSIC(UMaterialFunctionInterface, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialFunctionInterface() = default;
};
