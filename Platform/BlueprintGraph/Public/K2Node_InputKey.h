#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "K2Node.h"

/** Key event: fires "Pressed" and "Released" for one key (with optional modifiers) and gives the key. */
class UK2Node_InputKey : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputKey, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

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
	BLUEPRINTGRAPH_API FText GetModifierText() const;
	FText GetKeyText() const { return InputKey.GetDisplayName(); }

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
	/** Key events belong in event graphs, as other events. */
	BLUEPRINTGRAPH_API bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
};
