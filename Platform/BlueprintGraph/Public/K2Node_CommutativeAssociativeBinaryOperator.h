#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

/**
 * A call of an operator whose inputs may be chained (add, multiply, and, or, append): besides A and B the user
 * adds inputs "C", "D", ... of the same type, up to "Z".
 */
class UK2Node_CommutativeAssociativeBinaryOperator : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CommutativeAssociativeBinaryOperator, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CommutativeAssociativeBinaryOperator() = default;

	/** Inputs beyond the function's two. */
	int32 NumAdditionalInputs = 0;

	/** "A" for 0, "B" for 1, "C" for the first added input. */
	BLUEPRINTGRAPH_API static FName GetNameForAdditionalPin(int32 PinIndex);
	static int32 GetMaxInputPinsNum() { return TCHAR('Z') - TCHAR('A'); }

	/** Removes an added input; the function's own two stay. */
	virtual void RemoveInputPin(UEdGraphPin* Pin);

	void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;

	BLUEPRINTGRAPH_API virtual void AddInputPin();
	virtual bool CanAddPin() const;

protected:
	BLUEPRINTGRAPH_API UEdGraphPin* FindFirstInputPin() const;

private:
	static constexpr int32 BinaryOperatorInputsNum = 2;

	/** The type of the operator's inputs (that of its first input). */
	FEdGraphPinType GetType() const;
	void AddInputPinInner(int32 AdditionalPinIndex);
};
