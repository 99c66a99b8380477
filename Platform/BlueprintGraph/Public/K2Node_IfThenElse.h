/*
 * Declares the two-way conditional node, whose pins are looked up by name on each call instead of
 * being kept in fields.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Branch: continues through "then" (True) or "else" (False) by its Condition. */
class UK2Node_IfThenElse : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_IfThenElse, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_IfThenElse() = default;

	/* Searches without a direction, so the name alone picks the pin; it must match the one
	   AllocateDefaultPins gives. */
	BLUEPRINTGRAPH_API UEdGraphPin* GetConditionPin() const { return FindPin(TEXT("Condition")); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetElsePin() const { return FindPin(TEXT("else")); }

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	FText GetTooltipText() const override;
};
