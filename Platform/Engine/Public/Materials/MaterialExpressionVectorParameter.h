#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionParameter.h"

/** A colour parameter. */
class ENGINE_API UMaterialExpressionVectorParameter : public UMaterialExpressionParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionVectorParameter, UMaterialExpressionParameter, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionVectorParameter();

	FLinearColor DefaultValue;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
