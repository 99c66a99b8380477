#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

class UMaterialFunctionInterface;

/** Calls a material function. */
class UMaterialExpressionMaterialFunctionCall : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionMaterialFunctionCall, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionMaterialFunctionCall();

	TObjectPtr<UMaterialFunctionInterface> MaterialFunction;

	ENGINE_API void GetCaption(TArray<FString>& OutCaptions) const override;
};
