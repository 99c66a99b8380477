#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Get <action>: the current value of an Enhanced Input action, typed by the action's ValueType. */
class UK2Node_GetInputActionValue : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetInputActionValue, UK2Node, CLASS_Native, TEXT("/Script/InputBlueprintNodes"), INPUTBLUEPRINTNODES_API)

public:
	UK2Node_GetInputActionValue() = default;

	/** The InputAction asset ("/Script/EnhancedInput.InputAction"). */
	TObjectPtr<UObject> InputAction;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
};
