#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** Four values a particle emitter gives the material; each of the first four outputs is named after its parameter. */
class UMaterialExpressionDynamicParameter : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionDynamicParameter, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionDynamicParameter();

	/** The names of the four parameters, which particle tools show. */
	TArray<FString> ParamNames;
	FLinearColor DefaultValue = FLinearColor::White;
	/** Which of an emitter's dynamic parameters this one reads (0 to 3). */
	uint32 ParameterIndex = 0;

	void GetCaption(TArray<FString>& OutCaptions) const override;
	TArray<FExpressionOutput>& GetOutputs() override;
};
