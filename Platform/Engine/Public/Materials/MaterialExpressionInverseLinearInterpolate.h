#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** Where Value lies between A and B (0 at A, 1 at B); the node reads "InvLerp". */
class UMaterialExpressionInverseLinearInterpolate : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionInverseLinearInterpolate, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionInverseLinearInterpolate();

	FExpressionInput A;
	FExpressionInput B;
	FExpressionInput Value;
	float ConstA = 0.0f;
	float ConstB = 1.0f;
	float ConstValue = 0.0f;
	bool bClampResult = false;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
