#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Make Map: pairs of inputs "Key 0"/"Value 0", "Key 1"/"Value 1", ... into the "Map" output. Keys and values are
 * wildcards, each side taking its type from what is wired to it.
 */
class BLUEPRINTGRAPH_API UK2Node_MakeMap : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeMap, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MakeMap() = default;

	int32 NumInputs = 1;

	UEdGraphPin* GetOutputPin() const { return FindPin(TEXT("Map"), EGPD_Output); }
	void AddInputPin();

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	void CreatePairPins(int32 Index);
	/** Keys take the type of the first typed key link (or the map's key), values that of the first typed value link. */
	void PropagatePinTypes();
};
