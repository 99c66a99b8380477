#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Make Bitmask: an integer whose bits are the flags chosen on its "Bitmask" input, of the flags enumeration BitflagsEnum. */
class UK2Node_BitmaskLiteral : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_BitmaskLiteral, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_BitmaskLiteral() = default;

	/** The flags the bits stand for; none for a plain bitmask. */
	TObjectPtr<UEnum> BitflagsEnum;

	BLUEPRINTGRAPH_API static const FName BitmaskInputPinName;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
