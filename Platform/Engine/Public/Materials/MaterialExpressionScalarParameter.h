#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionParameter.h"

/** A scalar parameter. */
class UMaterialExpressionScalarParameter : public UMaterialExpressionParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionScalarParameter, UMaterialExpressionParameter, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionScalarParameter();

	float DefaultValue = 0.0f;

	ENGINE_API void GetCaption(TArray<FString>& OutCaptions) const override;
};
