#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialFunctionInterface.h"

/** A reusable graph of material expressions with function inputs and outputs. */
class ENGINE_API UMaterialFunction : public UMaterialFunctionInterface
{
	DECLARE_CLASS_INTRINSIC(UMaterialFunction, UMaterialFunctionInterface, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialFunction() = default;

	TArray<TObjectPtr<UMaterialExpression>> FunctionExpressions;
	FString Description;
	bool bExposeToLibrary = false;

	const TArray<TObjectPtr<UMaterialExpression>>& GetExpressions() const { return FunctionExpressions; }
};
