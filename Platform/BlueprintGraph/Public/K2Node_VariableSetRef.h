#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Set By-Ref Var: writes "Value" into the variable wired by reference into "Target"; both take the type wired in. */
class UK2Node_VariableSetRef : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableSetRef, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_VariableSetRef() = default;

	void AllocateDefaultPins() override;
	/** A pasted or loaded node keeps the type its target had, wired or not. */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

	/** Gives the target (by reference) and the value (by value) the whole type of Pin, unless it is a wildcard. */
	void CoerceTypeFromPin(const UEdGraphPin* Pin);
	BLUEPRINTGRAPH_API UEdGraphPin* GetTargetPin() const;
	BLUEPRINTGRAPH_API UEdGraphPin* GetValuePin() const;
};
