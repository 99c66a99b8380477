/*
 * A material graph node that pairs each of its three links with a constant of the same name.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** Blends A to B by Alpha. */
class UMaterialExpressionLinearInterpolate : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionLinearInterpolate, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionLinearInterpolate();

	FExpressionInput A;
	FExpressionInput B;
	FExpressionInput Alpha;
	float ConstA = 0.0f;
	float ConstB = 1.0f;
	/* With all three constants in use the result is 0 + (1 - 0) * 0.5 = 0.5. */
	float ConstAlpha = 0.5f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
