#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Literal enum: the enumerator chosen on its "Enum" input, as a value of the enumeration. */
class UK2Node_EnumLiteral : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_EnumLiteral, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_EnumLiteral() = default;

	TObjectPtr<UEnum> Enum;

	BLUEPRINTGRAPH_API static const FName EnumInputPinName;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
