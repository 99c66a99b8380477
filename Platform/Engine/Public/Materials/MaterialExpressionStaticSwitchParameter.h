#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionStaticBoolParameter.h"

/** Passes A ("True") or B ("False") on, by a static bool parameter. */
class UMaterialExpressionStaticSwitchParameter : public UMaterialExpressionStaticBoolParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionStaticSwitchParameter, UMaterialExpressionStaticBoolParameter, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionStaticSwitchParameter();

	FExpressionInput A;
	FExpressionInput B;

	FName GetInputName(int32 InputIndex) const override;
};
