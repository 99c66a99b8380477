#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Resolve or make a soft reference: "Input" and "Output" start as wildcards; the reference wired into "Input" types
 * both, a soft object or class reference on one side and the hard reference of the same class on the other.
 */
class UK2Node_ConvertAsset : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ConvertAsset, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_ConvertAsset() = default;

	/** The class of the reference wired into the input, or null. */
	UClass* GetTargetClass() const;
	/** Whether a class reference is wired into the input. */
	bool IsClassType() const;
	/** Whether a hard reference is wired into the input (the node then makes a soft one). */
	bool IsConvertToSoft() const;

	UEdGraphPin* GetInputPin() const;
	UEdGraphPin* GetOutputPin() const;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetKeywords() const override;
	FText GetTooltipText() const override;

	/** The pins take their types from the input's link again, whatever they were written with. */
	void PostReconstructNode() override;
	bool IsNodePure() const override { return true; }
	/** An untyped input takes only object and class references, soft or hard. */
	bool IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	/** The pins were renamed once: a pin matches the old one of its direction. */
	ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const override;

protected:
	/**
	 * Types both pins from the reference wired into the input (wildcards when none is) and breaks the output's links
	 * that no longer fit.
	 */
	void RefreshPinTypes();
};
