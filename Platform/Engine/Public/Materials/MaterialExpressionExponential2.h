/*
 * A material graph node with a single link and no constant field beside it, so the class itself
 * holds no fallback exponent.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** 2 raised to its input; the node reads "Exp2". */
class UMaterialExpressionExponential2 : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionExponential2, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionExponential2();

	FExpressionInput Input;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
