/*
 * Declares the input-free colour node whose value includes alpha.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A constant colour of four channels. */
class UMaterialExpressionConstant4Vector : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionConstant4Vector, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionConstant4Vector();

	/* Has no initialiser here, so its starting value comes from the constructor or FLinearColor's
	   own default. */
	FLinearColor Constant;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
