#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Set By-Ref Var: writes "Value" into the variable wired by reference into "Target"; both take the type wired in. */
class UK2Node_VariableSetRef : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableSetRef, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_VariableSetRef() = default;

	UEdGraphPin* GetTargetPin() const { return FindPin(TEXT("Target"), EGPD_Input); }
	UEdGraphPin* GetValuePin() const { return FindPin(TEXT("Value"), EGPD_Input); }

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

private:
	void PropagatePinType();
};
