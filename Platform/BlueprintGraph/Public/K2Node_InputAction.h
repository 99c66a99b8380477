/*
 * Declares an event node tied to a mapping by name; its pins are looked up by name on each call,
 * with no cached pointers.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Action mapping event: "Pressed" and "Released" of the project's action mapping InputActionName, and the key. */
class BLUEPRINTGRAPH_API UK2Node_InputAction : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputAction, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_InputAction() = default;

	/* Starts as NAME_None, since an FName default-constructs to that, so a new node names no
	   mapping until this is set. */
	FName InputActionName;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	bool bOverrideParentBinding = true;

	UEdGraphPin* GetPressedPin() const { return FindPin(TEXT("Pressed")); }
	UEdGraphPin* GetReleasedPin() const { return FindPin(TEXT("Released")); }

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
};
