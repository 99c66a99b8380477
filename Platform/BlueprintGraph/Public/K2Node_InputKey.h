#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "K2Node.h"

/** Key event: fires "Pressed" and "Released" for one key (with optional modifiers) and gives the key. */
class BLUEPRINTGRAPH_API UK2Node_InputKey : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputKey, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_InputKey() = default;

	FKey InputKey;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	bool bOverrideParentBinding = true;
	bool bControl = false;
	bool bAlt = false;
	bool bShift = false;
	bool bCommand = false;

	UEdGraphPin* GetPressedPin() const { return FindPin(TEXT("Pressed")); }
	UEdGraphPin* GetReleasedPin() const { return FindPin(TEXT("Released")); }
	/** "Ctrl+Alt+Shift+Cmd" for the modifiers that are set. */
	FText GetModifierText() const;
	FText GetKeyText() const { return InputKey.GetDisplayName(); }

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	/** Key events belong in event graphs, as other events. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
};
