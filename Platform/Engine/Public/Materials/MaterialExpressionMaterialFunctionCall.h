#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"
#include "Misc/Guid.h"

class UMaterialExpressionFunctionInput;
class UMaterialExpressionFunctionOutput;
class UMaterialFunctionInterface;

/** One input of a function call: the function's input it feeds (found again by its id) and the call's link to it. */
struct FFunctionExpressionInput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The function's input; not saved, found again from the function by ExpressionInputId. */
	TObjectPtr<UMaterialExpressionFunctionInput> ExpressionInput;
	FGuid ExpressionInputId;
	/** What the call passes to that input; its InputName names the input while the function is not loaded. */
	FExpressionInput Input;
};

/** One output of a function call: the function's output it gives (found again by its id) and the call's output. */
struct FFunctionExpressionOutput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The function's output; not saved, found again from the function by ExpressionOutputId. */
	TObjectPtr<UMaterialExpressionFunctionOutput> ExpressionOutput;
	FGuid ExpressionOutputId;
	FExpressionOutput Output;
};

/**
 * Calls a material function. Its inputs are FunctionInputs, one per input of the function, and its outputs the
 * function's outputs; both are saved with the call, so that it keeps its pins and links while the function is
 * missing, and UpdateFromFunctionResource makes them the function's again.
 */
class UMaterialExpressionMaterialFunctionCall : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionMaterialFunctionCall, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionMaterialFunctionCall();

	TObjectPtr<UMaterialFunctionInterface> MaterialFunction;
	TArray<FFunctionExpressionInput> FunctionInputs;
	TArray<FFunctionExpressionOutput> FunctionOutputs;

	/**
	 * Makes the call's inputs and outputs the function's (none without a function). An input keeps what the call
	 * passed to the input of the same id, or failing that of the same name; an output keeps its id.
	 */
	ENGINE_API void UpdateFromFunctionResource();

	ENGINE_API FExpressionInput* GetInput(int32 InputIndex) override;
	/** The input's name with its function input's type after it ("Alpha (S)"), as its pin is named. */
	ENGINE_API FName GetInputName(int32 InputIndex) const override;
	/** An input must be linked unless the function's input falls back on its preview value. */
	ENGINE_API bool IsInputConnectionRequired(int32 InputIndex) const override;
	ENGINE_API void GetCaption(TArray<FString>& OutCaptions) const override;

	/**
	 * The input's name as the call saves it; with bWithType, and while the function's input is known, followed by
	 * the short name of its type in parentheses.
	 */
	ENGINE_API FName GetInputNameWithType(int32 InputIndex, bool bWithType) const;
};
