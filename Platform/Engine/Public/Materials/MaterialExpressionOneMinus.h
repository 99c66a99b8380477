#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** One minus its input, which must be connected. */
class UMaterialExpressionOneMinus : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionOneMinus, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionOneMinus();

	FExpressionInput Input;

	void GetCaption(TArray<FString>& OutCaptions) const override;
	/** Its single input has no name of its own. */
	FName GetInputName(int32 InputIndex) const override { return NAME_None; }
};
