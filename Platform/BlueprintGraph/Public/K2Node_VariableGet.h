#pragma once

#include "CoreMinimal.h"
#include "K2Node_Variable.h"

/** Reads a variable: one output named after it. */
class BLUEPRINTGRAPH_API UK2Node_VariableGet : public UK2Node_Variable
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableGet, UK2Node_Variable, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_VariableGet() = default;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
