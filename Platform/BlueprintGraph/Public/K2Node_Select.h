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

private:
	int32 NumOptionPins = 2;
	FEdGraphPinType IndexPinType;
	TObjectPtr<UEnum> Enum;
	TArray<FName> EnumEntries;
	/** The display names of EnumEntries, which the option pins show; made again with them, never saved. */
	TArray<FText> EnumEntryFriendlyNames;
	/** The index or the options took another type since the pins were made: the next change of the node's links makes them again. */
	uint8 bReconstructNode : 1 = false;

public:
	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void NodeConnectionListChanged() override;

	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	void PostReconstructNode() override;
	bool IsNodePure() const override { return true; }
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

	virtual UEnum* GetEnum() const { return Enum; }

	/** One more option ("Option <n>"); a boolean index becomes an integer one, its wire let go. Made through ReconstructNode. */
	virtual void AddInputPin();

	BLUEPRINTGRAPH_API UEdGraphPin* GetReturnValuePin() const;
	BLUEPRINTGRAPH_API virtual UEdGraphPin* GetIndexPin() const;
	/** The option pins: those named by the enumeration's shown enumerators on an enumeration index, else "Option <n>". */
	BLUEPRINTGRAPH_API virtual void GetOptionPins(TArray<UEdGraphPin*>& OptionPins) const;
	/** One option fewer: the last goes with its links, made through ReconstructNode. */
	BLUEPRINTGRAPH_API void RemoveOptionPinToNode();

	/** Binds the options to an enumeration (none for an integer or boolean index), listing its shown enumerators again when it changes or when asked. */
	virtual void SetEnum(UEnum* InEnum, bool bForceRegenerate = false);

private:
	UEdGraphPin* GetIndexPinUnchecked() const;
	/** The index takes the type wired into it (integer, boolean, enumeration). */
	void UpdateIndexType();
	/** The result and the options take the type Pin (one of them) now has; an option's value its new type refuses is reset. */
	void OnValueTypeChanged(const UEdGraphPin* Pin);
	/** The options follow a new index type: pins made again for the enumeration or a boolean's two, the old options let go. */
	void OnIndexTypeChanged(const FEdGraphPinType& NewType);
};
