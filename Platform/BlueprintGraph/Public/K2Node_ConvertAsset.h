#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Resolve or make a soft reference: "Input" and "Output" start as wildcards; wired, a soft object or class reference
 * on one side is the hard reference of the same class on the other.
 */
class UK2Node_ConvertAsset : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ConvertAsset, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_ConvertAsset() = default;

	BLUEPRINTGRAPH_API static const FName InputPinName;
	BLUEPRINTGRAPH_API static const FName OutputPinName;

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	/** The pins keep the types they had (from links or from text) when they are made again. */
	BLUEPRINTGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	UEdGraphPin* GetInputPin() const { return FindPin(InputPinName, EGPD_Input); }
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

private:
	/** Types both pins from the first typed link: a soft reference one way, the hard reference the other. */
	void TypePinsFromLinks();
};
