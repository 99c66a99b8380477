#pragma once

#include "CoreMinimal.h"
#include "K2Node_Variable.h"

/** Writes a variable: execution pins, the value in, and the new value out ("Output_Get"). */
class UK2Node_VariableSet : public UK2Node_Variable
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableSet, UK2Node_Variable, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_VariableSet() = default;

	BLUEPRINTGRAPH_API static const FName OutputPinName;

	void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool ShouldOverridePinNames() const override { return true; }
	/** The value in shows the variable's name; the value out and the execution pins show none. */
	FText GetPinNameOverride(const UEdGraphPin& Pin) const override;

private:
	/** The value out says what it is for, as it shows no name. */
	void CreateOutputPinTooltip();
};
