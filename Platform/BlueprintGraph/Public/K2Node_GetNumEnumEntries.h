#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Get number of entries in <Enum>: how many enumerators the enumeration has, its hidden "_MAX" not counted. */
class UK2Node_GetNumEnumEntries : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetNumEnumEntries, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetNumEnumEntries() = default;

	TObjectPtr<UEnum> Enum;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
