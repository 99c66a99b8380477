#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Copy: a copy of the value on "Item", out of "ReturnValue"; both take the whole type wired to either, by value and in no container. */
class UK2Node_Copy : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Copy, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Copy() = default;

	BLUEPRINTGRAPH_API UEdGraphPin* GetInputReferencePin() const { return FindPin(TEXT("Item"), EGPD_Input); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetCopyResultPin() const;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

protected:
	/** Both pins take the type, as plain values; links that no longer fit go. */
	void PropagatePinType(FEdGraphPinType& InType);
};
