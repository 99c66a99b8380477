#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** Blends A to B by Alpha. */
class ENGINE_API UMaterialExpressionLinearInterpolate : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionLinearInterpolate, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionLinearInterpolate();

	FExpressionInput A;
	FExpressionInput B;
	FExpressionInput Alpha;
	float ConstA = 0.0f;
	float ConstB = 1.0f;
	float ConstAlpha = 0.5f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
