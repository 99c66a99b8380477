#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Make Map: pairs of inputs "Key 0"/"Value 0", "Key 1"/"Value 1", ... into the "Map" output. Keys and values are
 * wildcards, each side taking its type from what is wired to it.
 */
class UK2Node_MakeMap : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeMap, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_MakeMap() = default;

	int32 NumInputs = 1;

	UEdGraphPin* GetOutputPin() const { return FindPin(TEXT("Map"), EGPD_Output); }
	BLUEPRINTGRAPH_API void AddInputPin();

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

private:
	void CreatePairPins(int32 Index);
	/** Keys take the type of the first typed key link (or the map's key), values that of the first typed value link. */
	void PropagatePinTypes();
};
