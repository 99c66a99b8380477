#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** An output of a material function. */
class ENGINE_API UMaterialExpressionFunctionOutput : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionFunctionOutput, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionFunctionOutput();

	FExpressionInput A;
	FName OutputName;
	FString Description;
	int32 SortPriority = 0;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
