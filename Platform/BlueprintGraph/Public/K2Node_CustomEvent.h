#pragma once

#include "CoreMinimal.h"
#include "K2Node_Event.h"

/** An event the Blueprint declares itself, with user-defined parameters. */
class UK2Node_CustomEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CustomEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_CustomEvent();

	/** Shown where the event is used, once it is deprecated. */
	FString DeprecationMessage;
	bool bIsDeprecated = false;
	/** The event can be run from the editor (a button in the details of an instance). */
	bool bCallInEditor = false;

	/**
	 * Places a custom event named Name in ParentGraph whose parameters are the inputs of Function (a delegate's
	 * signature, so that the event can be bound to it); null without a graph or function.
	 */
	BLUEPRINTGRAPH_API static UK2Node_CustomEvent* CreateFromFunction(FVector2D GraphPosition, UEdGraph* ParentGraph, const FString& Name, const UFunction* Function,
		bool bSelectNewNode = true);

	void OnRenameNode(const FString& NewName) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
	FText GetTooltipText() const override;

private:
	/** The user's category, tooltip and keywords for the event. */
	FKismetUserDeclaredFunctionMetadata MetaData;
};
