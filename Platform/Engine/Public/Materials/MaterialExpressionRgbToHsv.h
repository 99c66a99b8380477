#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A colour given as red, green and blue, as hue, saturation and value. */
class UMaterialExpressionRgbToHsv : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionRgbToHsv, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionRgbToHsv();

	FExpressionInput Input;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
