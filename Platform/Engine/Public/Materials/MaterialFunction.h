#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialFunctionInterface.h"

/** A reusable graph of material expressions with function inputs and outputs. */
class UMaterialFunction : public UMaterialFunctionInterface
{
	DECLARE_CLASS_INTRINSIC(UMaterialFunction, UMaterialFunctionInterface, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialFunction() = default;

	TArray<TObjectPtr<UMaterialExpression>> FunctionExpressions;
	FString Description;
	bool bExposeToLibrary = false;

	ENGINE_API TConstArrayView<TObjectPtr<UMaterialExpression>> GetExpressions() const;
	/** The function's inputs and outputs, each list ordered by sort priority, ties in graph order. */
	void GetInputsAndOutputs(TArray<FFunctionExpressionInput>& OutInputs, TArray<FFunctionExpressionOutput>& OutOutputs) const override;
};
