#pragma once

#include "CoreMinimal.h"
#include "K2Node_Switch.h"

/** Switch on an enumeration: one output per enumerator the enumeration shows (not hidden, not "_MAX"). */
class UK2Node_SwitchEnum : public UK2Node_Switch
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SwitchEnum, UK2Node_Switch, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_SwitchEnum();

	TObjectPtr<UEnum> Enum;
	TArray<FName> EnumEntries;
	TArray<FText> EnumFriendlyNames;

	/** Sets the enumeration and the entries it shows. */
	BLUEPRINTGRAPH_API void SetEnum(UEnum* InEnum);

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void AddPinToSwitchNode() override;
	bool CanUserEditPinAdvancedViewFlag() const override { return true; }
	/** A case pin also takes the place of an old one whose name the enumeration reads as the same value. */
	ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const override;

protected:
	void CreateSelectionPin() override;
	void CreateCasePins() override;
	FEdGraphPinType GetPinType() const override;
};
