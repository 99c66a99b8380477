#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "UObject/Object.h"

/** A material function or a function instance. */
class UMaterialFunctionInterface : public UObject
{
	DECLARE_CLASS_INTRINSIC(UMaterialFunctionInterface, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialFunctionInterface() = default;

	/** The function's inputs and outputs, in the order a call shows them; each kind of function says. */
	virtual void GetInputsAndOutputs(TArray<FFunctionExpressionInput>& OutInputs, TArray<FFunctionExpressionOutput>& OutOutputs) const;
};
