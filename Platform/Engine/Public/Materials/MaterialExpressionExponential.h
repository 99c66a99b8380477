#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** e raised to its input; the node reads "Exp". */
class UMaterialExpressionExponential : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionExponential, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionExponential();

	FExpressionInput Input;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
