#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"

/** A material instance whose overrides are set in the editor. */
class ENGINE_API UMaterialInstanceConstant : public UMaterialInstance
{
	DECLARE_CLASS_INTRINSIC(UMaterialInstanceConstant, UMaterialInstance, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialInstanceConstant() = default;
};
