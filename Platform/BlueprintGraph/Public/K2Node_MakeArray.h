#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Make Array: inputs "[0]", "[1]", ... into the "Array" output; wildcards until something typed is wired. */
class UK2Node_MakeArray : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeArray, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_MakeArray() = default;

	int32 NumInputs = 1;

	UEdGraphPin* GetOutputPin() const { return FindPin(TEXT("Array"), EGPD_Output); }
	BLUEPRINTGRAPH_API void AddInputPin();

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	/** Element pins and the array take the type of the first typed link (wildcards when nothing is wired). */
	void PropagatePinType();
};
