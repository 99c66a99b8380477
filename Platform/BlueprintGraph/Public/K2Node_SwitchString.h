#pragma once

#include "CoreMinimal.h"
#include "K2Node_Switch.h"

/** Switch on String: one output per string in PinNames, compared with or without case. */
class UK2Node_SwitchString : public UK2Node_Switch
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SwitchString, UK2Node_Switch, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_SwitchString();

	TArray<FName> PinNames;
	bool bIsCaseSensitive = false;

	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API void AddPinToSwitchNode() override;

protected:
	BLUEPRINTGRAPH_API void CreateSelectionPin() override;
	BLUEPRINTGRAPH_API void CreateCasePins() override;
	BLUEPRINTGRAPH_API FName GetUniquePinName() override;
	BLUEPRINTGRAPH_API FEdGraphPinType GetPinType() const override;
	void AddCase(FName CaseName) override { PinNames.Add(CaseName); }
};
