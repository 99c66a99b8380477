#pragma once

#include "CoreMinimal.h"
#include "K2Node_CommutativeAssociativeBinaryOperator.h"

/**
 * A math or comparison operator ("Add", "Greater", ...) whose pins start as wildcards and take their type from
 * what is wired into them; the node then calls the library function for that type (Add_IntInt, Add_DoubleDouble).
 * The operation is the function name's part before the first "_".
 */
class UK2Node_PromotableOperator : public UK2Node_CommutativeAssociativeBinaryOperator
{
	DECLARE_CLASS_INTRINSIC(UK2Node_PromotableOperator, UK2Node_CommutativeAssociativeBinaryOperator, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_PromotableOperator() { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAllButExec; }

	/**
	 * The input a comparison gains once its operands have a type: hidden and of no type, unless the comparison's
	 * function takes a tolerance (its third parameter), whose type it then takes.
	 */
	BLUEPRINTGRAPH_API static const FName TolerancePinName;

	/** "Add" for Add_DoubleDouble. */
	BLUEPRINTGRAPH_API FName GetOperationName() const;
	/** Comparisons answer a boolean whatever their inputs. */
	BLUEPRINTGRAPH_API bool IsComparisonOperator() const;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	/** Operands keep the type they had (from links or from text) when the pins are made again. */
	BLUEPRINTGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	BLUEPRINTGRAPH_API void PinConnectionListChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

private:
	/** Gives the operand pins the type of the first typed link (wildcards again when nothing is wired). */
	void UpdateOperandTypes();
	/** Makes the comparison's tolerance input, or shows or hides it, after the function that its operand type calls. */
	void UpdateTolerancePin();
};
