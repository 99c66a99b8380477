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
	/** The argument input of that name, matched case-sensitively. */
	BLUEPRINTGRAPH_API UEdGraphPin* FindArgumentPin(const FName InPinName) const;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	/** Wiring the format drops the arguments its text named; an argument takes the type wired into it. */
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	/** A new format text makes the argument list its "{Name}"s, in their order. */
	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	void PostReconstructNode() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	/** An argument input takes the whole type of what is wired into it, and is a wildcard when nothing is. */
	void SynchronizeArgumentPinType(UEdGraphPin* Pin);

	TArray<FName> PinNames;
};
