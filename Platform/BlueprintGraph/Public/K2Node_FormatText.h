#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Format Text: fills the "{Name}" arguments of "Format" from one input per argument (PinNames) into "Result". */
class UK2Node_FormatText : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_FormatText, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_FormatText() = default;

	BLUEPRINTGRAPH_API UEdGraphPin* GetFormatPin() const { return FindPin(TEXT("Format"), EGPD_Input); }
	/** Makes an argument input for each "{Name}" of the format text that has none yet. */
	BLUEPRINTGRAPH_API void SynchronizeArgumentPinsWithFormat();

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	TArray<FName> PinNames;
};
