#pragma once

#include "CoreMinimal.h"
#include "MaterialTypes.h"
#include "Materials/MaterialExpressionParameter.h"

/** A colour parameter. */
class UMaterialExpressionVectorParameter : public UMaterialExpressionParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionVectorParameter, UMaterialExpressionParameter, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionVectorParameter();

	FLinearColor DefaultValue;
	/** Whether the value comes from the primitive's custom data, from PrimitiveDataIndex on, instead. */
	bool bUseCustomPrimitiveData = false;
	uint8 PrimitiveDataIndex = 0;
	FParameterChannelNames ChannelNames;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
