#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Make Set: inputs "[0]", "[1]", ... into the "Set" output; wildcards until something typed is wired. */
class BLUEPRINTGRAPH_API UK2Node_MakeSet : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeSet, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MakeSet() = default;

	int32 NumInputs = 1;

	UEdGraphPin* GetOutputPin() const { return FindPin(TEXT("Set"), EGPD_Output); }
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
	/** Element pins and the set take the type of the first typed link (wildcards when nothing is wired). */
	void PropagatePinType();
};
