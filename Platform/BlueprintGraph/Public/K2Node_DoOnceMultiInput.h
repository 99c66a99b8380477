#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * DoOnce MultiInput: pairs "A In"/"A Out", "B In"/"B Out", ...; the first input to run goes out through its own
 * output, later runs through any input go nowhere until "Reset In" (which runs "Reset Out").
 */
class BLUEPRINTGRAPH_API UK2Node_DoOnceMultiInput : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_DoOnceMultiInput, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_DoOnceMultiInput() = default;

	/** Pairs beyond the first. */
	int32 NumAdditionalInputs = 0;

	/** The name of the pair's input or output pin ("A In", "B Out", ...). */
	static FName GetNameForPin(int32 PinIndex, bool bIn);
	/** The most pairs a node can have (one per letter). */
	static int32 GetMaxInputPinsNum();

	UEdGraphPin* GetResetPin() const { return FindPin(TEXT("Reset In"), EGPD_Input); }
	UEdGraphPin* GetResetOutPin() const { return FindPin(TEXT("Reset Out"), EGPD_Output); }
	/** Adds the next pair, before the reset pins; nothing once every letter is used. */
	void AddInputPin();

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
