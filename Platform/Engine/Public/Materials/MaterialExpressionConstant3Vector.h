/*
 * Declares an input-free graph node that keeps its colour in itself and supplies its own title.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A constant colour of three channels. */
class UMaterialExpressionConstant3Vector : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionConstant3Vector, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionConstant3Vector();

	/* FLinearColor has a fourth float, A, beyond this node's three channels. */
	FLinearColor Constant;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
