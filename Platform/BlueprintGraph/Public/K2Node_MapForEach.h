#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * For Each Loop (Map): runs its loop body once per pair of the map wired into it, handing out each key and value.
 * The map, key and value pins are wildcards that take the types of the map wired in.
 */
class UK2Node_MapForEach : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MapForEach, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_MapForEach();

	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetMapPin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetBreakPin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetForEachPin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetKeyPin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetValuePin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetCompletedPin() const;

	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	[[nodiscard]] FText GetMenuCategory() const override;
	/** The wildcard pins take the types of the map wired in again. */
	void PostReconstructNode() override;

	void AllocateDefaultPins() override;
	[[nodiscard]] FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	[[nodiscard]] FText GetTooltipText() const override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;

	/** A renamed key or value shows on its pin. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

private:
	static const FName MapPinName;
	static const FName BreakPinName;
	static const FName KeyPinName;
	static const FName ValuePinName;
	static const FName CompletedPinName;

	/** The map, key and value pins take the types of the map wired in; with nothing wired they are wildcards again. */
	void RefreshWildcardPins();

	/** The label of the key pin. */
	FString KeyName;
	/** The label of the value pin. */
	FString ValueName;
};
