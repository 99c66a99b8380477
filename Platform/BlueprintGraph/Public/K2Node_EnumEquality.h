/*
 * Declares a pure node comparing two enum inputs; the Not Equal node derives from it and overrides
 * only title, tooltip and keywords, so changes to pins or menu actions here reach both.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Equal (Enum): whether "A" and "B" hold the same enumerator; both inputs take the enumeration wired into either. */
class UK2Node_EnumEquality : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_EnumEquality, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_EnumEquality() = default;

	/* Found by name and direction, so null until a pin named exactly this exists. */
	BLUEPRINTGRAPH_API UEdGraphPin* GetInput1Pin() const { return FindPin(TEXT("A"), EGPD_Input); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetInput2Pin() const { return FindPin(TEXT("B"), EGPD_Input); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetReturnValuePin() const;

	/* Evaluated when a node needs its result, not by an execution wire. */
	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
