/*
 * Declares a graph node that holds one float in itself, with no input properties, and supplies its
 * own title lines.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A constant scalar. */
class UMaterialExpressionConstant : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionConstant, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionConstant();

	float R = 0.0f;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
