#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Create Event: a delegate bound to the function SelectedFunctionName of the object on "self". */
class UK2Node_CreateDelegate : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CreateDelegate, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CreateDelegate() = default;

	FName SelectedFunctionName;
	FGuid SelectedFunctionGuid;

	BLUEPRINTGRAPH_API UEdGraphPin* GetObjectInPin() const { return FindPin(TEXT("self"), EGPD_Input); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetDelegateOutPin() const { return FindPin(TEXT("OutputDelegate"), EGPD_Output); }
	/** The signature of the delegate input the node is wired to (a Bind Event to node's "Delegate"); null while unwired. */
	BLUEPRINTGRAPH_API UFunction* GetDelegateSignature() const;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
