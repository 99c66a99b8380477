#pragma once

#include "CoreMinimal.h"
#include "K2Node_Event.h"

/** An event the Blueprint declares itself, with user-defined parameters. */
class BLUEPRINTGRAPH_API UK2Node_CustomEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CustomEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_CustomEvent();

	void OnRenameNode(const FString& NewName) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	FText GetTooltipText() const override;
};
