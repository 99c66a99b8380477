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
	/** Whether the value comes from the primitive's custom data, at PrimitiveDataIndex, instead. */
	bool bUseCustomPrimitiveData = false;
	uint8 PrimitiveDataIndex = 0;
	/** The range of the value's slider in a material instance's editor (none unless SliderMax is above SliderMin). */
	float SliderMin = 0.0f;
	float SliderMax = 0.0f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
