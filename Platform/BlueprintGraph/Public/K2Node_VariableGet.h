#pragma once

#include "CoreMinimal.h"
#include "K2Node_Variable.h"

/** Reads a variable: one output named after it. */
class UK2Node_VariableGet : public UK2Node_Variable
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableGet, UK2Node_Variable, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_VariableGet() = default;

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
