#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

/**
 * A call of a function whose "DataTablePin" metadata names its table parameter (Evaluate Curve Table Row): the editor
 * offers the table's rows for the row name, so a new table or wire on that pin refreshes the graph.
 */
class UK2Node_CallDataTableFunction : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CallDataTableFunction, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CallDataTableFunction() = default;

	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;

private:
	/** Redraws the graph when the pin is the table pin, whose rows the row name offers. */
	void RefreshIfTablePin(const UEdGraphPin* Pin);
};
