#pragma once

#include "CoreMinimal.h"
#include "K2Node_Event.h"

/** An event the Blueprint declares itself, with user-defined parameters. */
class BLUEPRINTGRAPH_API UK2Node_CustomEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CustomEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_CustomEvent();

	/**
	 * Places a custom event named Name in ParentGraph whose parameters are the inputs of Function (a delegate's
	 * signature, so that the event can be bound to it); null without a graph or function.
	 */
	static UK2Node_CustomEvent* CreateFromFunction(FVector2D GraphPosition, UEdGraph* ParentGraph, const FString& Name, const UFunction* Function,
		bool bSelectNewNode = true);

	void OnRenameNode(const FString& NewName) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	FText GetTooltipText() const override;
};
