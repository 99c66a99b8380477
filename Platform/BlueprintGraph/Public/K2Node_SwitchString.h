/*
 * Switches on a string through the base's pin layout; the cases are recorded in PinNames, and one
 * flag sets the case rule for the whole node.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node_Switch.h"

/** Switch on String: one output per string in PinNames, compared with or without case. */
class UK2Node_SwitchString : public UK2Node_Switch
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SwitchString, UK2Node_Switch, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_SwitchString();

	/* Held as FName, the type pins are named by, although the selection is a string. */
	TArray<FName> PinNames;
	bool bIsCaseSensitive = false;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API void AddPinToSwitchNode() override;

protected:
	void CreateSelectionPin() override;
	void CreateCasePins() override;
	FName GetUniquePinName() override;
	FEdGraphPinType GetPinType() const override;
	/* Keeps the order of adding and does not check for a repeated name. */
	void AddCase(FName CaseName) override { PinNames.Add(CaseName); }
};
