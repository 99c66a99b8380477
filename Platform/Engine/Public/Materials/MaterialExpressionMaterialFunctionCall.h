#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

class UMaterialFunctionInterface;

/** Calls a material function. */
class ENGINE_API UMaterialExpressionMaterialFunctionCall : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionMaterialFunctionCall, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionMaterialFunctionCall();

	TObjectPtr<UMaterialFunctionInterface> MaterialFunction;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
