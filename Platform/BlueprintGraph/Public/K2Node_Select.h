#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Select: returns the "Option <n>" that "Index" picks; options and result take the type wired to them. */
class UK2Node_Select : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Select, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Select() = default;

	int32 NumOptionPins = 2;
	FEdGraphPinType IndexPinType;
	TObjectPtr<UEnum> Enum;
	TArray<FName> EnumEntries;

	UEdGraphPin* GetIndexPin() const { return FindPin(TEXT("Index"), EGPD_Input); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetReturnValuePin() const;
	BLUEPRINTGRAPH_API TArray<UEdGraphPin*> GetOptionPins() const;
	BLUEPRINTGRAPH_API void AddOptionPinToNode();

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	BLUEPRINTGRAPH_API void PinConnectionListChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

private:
	/** The index takes the type wired into it (integer, boolean, enumeration); the options the type of any option or the result. */
	void UpdatePinTypes();
};
