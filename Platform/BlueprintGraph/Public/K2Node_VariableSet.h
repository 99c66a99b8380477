#pragma once

#include "CoreMinimal.h"
#include "K2Node_Variable.h"

/** Writes a variable: execution pins, the value in, and the new value out ("Output_Get"). */
class BLUEPRINTGRAPH_API UK2Node_VariableSet : public UK2Node_Variable
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableSet, UK2Node_Variable, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_VariableSet() = default;

	static const FName OutputPinName;

	void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
