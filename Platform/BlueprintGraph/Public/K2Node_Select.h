#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Select: returns the option that "Index" picks; options and result take the type wired to them. An integer index
 * picks among "Option <n>", a boolean between two, an enumeration among one option per enumerator the editor shows.
 */
class UK2Node_Select : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Select, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	/** Two options and an index that takes what can pick one (an index wildcard) until something is wired to it. */
	BLUEPRINTGRAPH_API UK2Node_Select();

	int32 NumOptionPins = 2;
	FEdGraphPinType IndexPinType;
	TObjectPtr<UEnum> Enum;
	TArray<FName> EnumEntries;
	/** The display names of EnumEntries, which the option pins show; made again with them, never saved. */
	TArray<FText> EnumEntryFriendlyNames;
	/** The index took another type since the pins were made: the next change of the node's links makes them again. */
	uint8 bReconstructNode : 1 = false;

	UEdGraphPin* GetIndexPin() const { return FindPin(TEXT("Index"), EGPD_Input); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetReturnValuePin() const;
	BLUEPRINTGRAPH_API TArray<UEdGraphPin*> GetOptionPins() const;
	BLUEPRINTGRAPH_API void AddOptionPinToNode();

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	BLUEPRINTGRAPH_API void PinConnectionListChanged(UEdGraphPin* Pin) override;
	void NodeConnectionListChanged() override;
	/** Binds the options to an enumeration (none for an integer or boolean index), listing its shown enumerators again when it changes or when asked. */
	virtual void SetEnum(UEnum* InEnum, bool bForceRegenerate = false);
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

private:
	/** The index takes the type wired into it (integer, boolean, enumeration); the options the type of any option or the result. */
	void UpdatePinTypes();
	/** The options follow a new index type: pins made again for the enumeration or a boolean's two, the old options let go. */
	void OnIndexTypeChanged(const FEdGraphPinType& NewType);
};
