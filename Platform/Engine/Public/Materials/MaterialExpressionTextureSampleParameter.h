#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionTextureSample.h"

/** A texture sample whose texture a material instance can override, by parameter name. */
class ENGINE_API UMaterialExpressionTextureSampleParameter : public UMaterialExpressionTextureSample
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureSampleParameter, UMaterialExpressionTextureSample, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionTextureSampleParameter();

	FName ParameterName;
	FGuid ExpressionGUID;
	FName Group;
};
