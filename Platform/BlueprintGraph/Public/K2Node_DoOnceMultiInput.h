#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * DoOnce MultiInput: pairs "A In"/"A Out", "B In"/"B Out", ...; the first input to run goes out through its own
 * output, later runs through any input go nowhere until "Reset In" (which runs "Reset Out").
 */
class UK2Node_DoOnceMultiInput : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_DoOnceMultiInput, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_DoOnceMultiInput() = default;

	/** Pairs beyond the first. */
	int32 NumAdditionalInputs = 0;

private:
	/** The name of the pair's input or output pin ("A In", "B Out", ...); the index is below GetMaxInputPinsNum(). */
	static FName GetNameForPin(int32 PinIndex, bool bIn);

public:
	/** The most pairs a node can have: one per letter but the last. */
	BLUEPRINTGRAPH_API static int32 GetMaxInputPinsNum();

	UEdGraphPin* GetResetPin() const { return FindPin(TEXT("Reset In"), EGPD_Input); }
	UEdGraphPin* GetResetOutPin() const { return FindPin(TEXT("Reset Out"), EGPD_Output); }
	/** Adds the next pair, after the pins the node has; nothing when CanAddPin() says no. */
	BLUEPRINTGRAPH_API void AddInputPin();
	/** Whether another pair fits: up to Y. */
	bool CanAddPin() const;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	/** The first pair, which is always there. */
	static constexpr int32 NumBaseInputs = 1;

	void CreatePair(int32 PinIndex);
	void CreateLabelledPin(EEdGraphPinDirection Direction, FName PinName);
};
