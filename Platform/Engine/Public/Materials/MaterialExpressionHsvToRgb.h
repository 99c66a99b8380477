#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A colour given as hue, saturation and value, as red, green and blue. */
class UMaterialExpressionHsvToRgb : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionHsvToRgb, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionHsvToRgb();

	FExpressionInput Input;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
