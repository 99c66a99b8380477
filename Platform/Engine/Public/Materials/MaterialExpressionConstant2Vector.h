#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A constant of two channels: both, then each on its own output. */
class UMaterialExpressionConstant2Vector : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionConstant2Vector, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionConstant2Vector();

	float R = 0.0f;
	float G = 0.0f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
