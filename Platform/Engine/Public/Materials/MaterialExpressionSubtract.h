#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A minus B; an input left unconnected uses its constant. */
class UMaterialExpressionSubtract : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSubtract, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionSubtract();

	FExpressionInput A;
	FExpressionInput B;
	float ConstA = 1.0f;
	float ConstB = 1.0f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
