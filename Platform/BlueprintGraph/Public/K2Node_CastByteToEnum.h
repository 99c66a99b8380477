#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Byte to Enum: the "Byte" input as a value of Enum; a safe cast turns a byte out of range into the enumeration's MAX value. */
class UK2Node_CastByteToEnum : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CastByteToEnum, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CastByteToEnum() = default;

	static const FName ByteInputPinName;

	TObjectPtr<UEnum> Enum;
	bool bSafe = false;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
