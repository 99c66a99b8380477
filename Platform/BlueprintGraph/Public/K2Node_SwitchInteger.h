/*
 * Switches on an integer through the base's pin layout, but keeps no list of cases, since
 * CreateCasePins and AddCase stay the base's empty versions.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node_Switch.h"

/** Switch on Int: one output per integer from StartIndex on ("0", "1", ...). */
class UK2Node_SwitchInteger : public UK2Node_Switch
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SwitchInteger, UK2Node_Switch, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_SwitchInteger();

	int32 StartIndex = 0;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/* With no case list to rebuild from, the old pins are the record of which cases the user
	   added. */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;

protected:
	void CreateSelectionPin() override;
	FName GetUniquePinName() override;
	FEdGraphPinType GetPinType() const override;
};
