#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Resolve or make a soft reference: "Input" and "Output" start as wildcards; wired, a soft object or class reference
 * on one side is the hard reference of the same class on the other.
 */
class BLUEPRINTGRAPH_API UK2Node_ConvertAsset : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ConvertAsset, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_ConvertAsset() = default;

	static const FName InputPinName;
	static const FName OutputPinName;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	/** The pins keep the types they had (from links or from text) when they are made again. */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	UEdGraphPin* GetInputPin() const { return FindPin(InputPinName, EGPD_Input); }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	/** Types both pins from the first typed link: a soft reference one way, the hard reference the other. */
	void TypePinsFromLinks();
};
