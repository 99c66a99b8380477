#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** A reroute point on a wire: one input, one output, of any type. */
class BLUEPRINTGRAPH_API UK2Node_Knot : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Knot, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_Knot() = default;

	UEdGraphPin* GetInputPin() const { return Pins.IsValidIndex(0) ? Pins[0] : nullptr; }
	UEdGraphPin* GetOutputPin() const { return Pins.IsValidIndex(1) ? Pins[1] : nullptr; }

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetTooltipText() const override;
};
