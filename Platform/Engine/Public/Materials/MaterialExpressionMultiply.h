#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A times B; an input left unconnected uses its constant. */
class UMaterialExpressionMultiply : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionMultiply, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionMultiply();

	FExpressionInput A;
	FExpressionInput B;
	float ConstA = 0.0f;
	float ConstB = 1.0f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
