/*
 * Switches on a name through the base's pin layout, with PinNames as the node's own record of its
 * cases, from which the case pins can be made again.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node_Switch.h"

/** Switch on Name: one output per name in PinNames. */
class UK2Node_SwitchName : public UK2Node_Switch
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SwitchName, UK2Node_Switch, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_SwitchName();

	TArray<FName> PinNames;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;

protected:
	void CreateSelectionPin() override;
	void CreateCasePins() override;
	FName GetUniquePinName() override;
	FEdGraphPinType GetPinType() const override;
	/* Appends without looking for duplicates, so the name passed in must not be in the list yet. */
	void AddCase(FName CaseName) override { PinNames.Add(CaseName); }
};
