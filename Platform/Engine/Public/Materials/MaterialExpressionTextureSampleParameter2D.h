#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionTextureSampleParameter.h"

/** A 2D texture parameter. */
class ENGINE_API UMaterialExpressionTextureSampleParameter2D : public UMaterialExpressionTextureSampleParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureSampleParameter2D, UMaterialExpressionTextureSampleParameter, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionTextureSampleParameter2D();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
