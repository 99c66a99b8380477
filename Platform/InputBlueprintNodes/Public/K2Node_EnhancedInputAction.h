#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * EnhancedInputAction <action>: the event of an Enhanced Input action asset, one execution output per trigger
 * event ("Triggered", "Started", "Ongoing", "Canceled", "Completed"), the action's value typed by its ValueType,
 * and, in the advanced view, the elapsed and triggered seconds and the action itself.
 */
class INPUTBLUEPRINTNODES_API UK2Node_EnhancedInputAction : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_EnhancedInputAction, UK2Node, CLASS_Native, TEXT("/Script/InputBlueprintNodes"))

public:
	UK2Node_EnhancedInputAction() = default;

	/** The InputAction asset ("/Script/EnhancedInput.InputAction"). */
	TObjectPtr<UObject> InputAction;

	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	bool CanUserEditPinAdvancedViewFlag() const override { return true; }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;

private:
	/** Puts every trigger event but those the editor shows by default in the advanced view. */
	void HideEventPins();
};
