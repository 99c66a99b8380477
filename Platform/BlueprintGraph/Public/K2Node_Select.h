#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Select: returns the "Option <n>" that "Index" picks; options and result take the type wired to them. */
class BLUEPRINTGRAPH_API UK2Node_Select : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Select, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_Select() = default;

	int32 NumOptionPins = 2;
	FEdGraphPinType IndexPinType;
	TObjectPtr<UEnum> Enum;
	TArray<FName> EnumEntries;

	UEdGraphPin* GetIndexPin() const { return FindPin(TEXT("Index"), EGPD_Input); }
	UEdGraphPin* GetReturnValuePin() const;
	TArray<UEdGraphPin*> GetOptionPins() const;
	void AddOptionPinToNode();

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	/** The index takes the type wired into it (integer, boolean, enumeration); the options the type of any option or the result. */
	void UpdatePinTypes();
};
