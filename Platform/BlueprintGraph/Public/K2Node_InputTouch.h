/*
 * Declares the touch event node: three flags hold its input settings, and the pin getters search
 * the node's pins by name on each call, so no pointer is kept that remaking the pins could leave
 * stale.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** InputTouch: "Pressed", "Released" and "Moved" of a finger on a touch screen, with its "Location" and "FingerIndex". */
class UK2Node_InputTouch : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputTouch, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_InputTouch() = default;

	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	bool bOverrideParentBinding = true;

	/* Limiting the search to outputs means an input pin of the same name would not be returned. */
	BLUEPRINTGRAPH_API UEdGraphPin* GetPressedPin() const { return FindPin(TEXT("Pressed"), EGPD_Output); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetReleasedPin() const { return FindPin(TEXT("Released"), EGPD_Output); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetMovedPin() const { return FindPin(TEXT("Moved"), EGPD_Output); }

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
