#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Set By-Ref Var: writes "Value" into the variable wired by reference into "Target"; both take the type wired in. */
class BLUEPRINTGRAPH_API UK2Node_VariableSetRef : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableSetRef, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_VariableSetRef() = default;

	UEdGraphPin* GetTargetPin() const { return FindPin(TEXT("Target"), EGPD_Input); }
	UEdGraphPin* GetValuePin() const { return FindPin(TEXT("Value"), EGPD_Input); }

	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	void PropagatePinType();
};
