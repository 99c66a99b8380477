#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Local <Type>: a variable that lives for one run of the macro that holds it (or, persistent, for the life of
 * the object). Its "Variable" output is the variable itself, by reference. Macros only.
 */
class UK2Node_TemporaryVariable : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_TemporaryVariable, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_TemporaryVariable() = default;

	FEdGraphPinType VariableType;
	bool bIsPersistent = false;

	BLUEPRINTGRAPH_API UEdGraphPin* GetVariablePin() const { return FindPin(TEXT("Variable"), EGPD_Output); }

	bool IsNodePure() const override { return true; }
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
