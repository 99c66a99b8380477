#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * A reroute point on a wire: one input, one output. A knot on its own takes any type; once wired it carries
 * the type of what is wired to it (what comes in first), and so do the knots wired to it.
 */
class UK2Node_Knot : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Knot, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Knot() = default;

	UEdGraphPin* GetInputPin() const { return Pins.IsValidIndex(0) ? Pins[0] : nullptr; }
	UEdGraphPin* GetOutputPin() const { return Pins.IsValidIndex(1) ? Pins[1] : nullptr; }

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetTooltipText() const override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void PostReconstructNode() override { PropagatePinType(); }
	/** A knot's pins show no name: the knot stays small. */
	bool ShouldOverridePinNames() const override { return true; }
	FText GetPinNameOverride(const UEdGraphPin& Pin) const override { return FText::GetEmpty(); }
	/** Takes the type of the pins wired to the knot (a wildcard when there are none) and hands it on to knots wired to it. */
	void PropagatePinType();
};
