#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionParameter.h"

/** A scalar parameter. */
class ENGINE_API UMaterialExpressionScalarParameter : public UMaterialExpressionParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionScalarParameter, UMaterialExpressionParameter, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionScalarParameter();

	float DefaultValue = 0.0f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
