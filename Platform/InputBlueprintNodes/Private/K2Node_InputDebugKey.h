#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "K2Node.h"

/** Debug Key <key>: fires "Pressed" and "Released" for a key in development builds only, with the input's value and the key. */
class INPUTBLUEPRINTNODES_API UK2Node_InputDebugKey : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputDebugKey, UK2Node, CLASS_Native, TEXT("/Script/InputBlueprintNodes"))

public:
	UK2Node_InputDebugKey() = default;

	FKey InputKey;
	bool bExecuteWhenPaused = false;
	/** The modifier keys the binding needs held (control on PC, command on Mac; alt; shift; command on PC, control on Mac). */
	bool bControl = false;
	bool bAlt = false;
	bool bShift = false;
	bool bCommand = false;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
};
