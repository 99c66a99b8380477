#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * For Each Loop (Set): runs its loop body once per element of the set wired into it, handing out each value. The
 * set and value pins are wildcards that take the type of the set wired in.
 */
class UK2Node_SetForEach : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SetForEach, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_SetForEach();

	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetSetPin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetBreakPin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetForEachPin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetValuePin() const;
	[[nodiscard]] BLUEPRINTGRAPH_API UEdGraphPin* GetCompletedPin() const;

	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	[[nodiscard]] FText GetMenuCategory() const override;
	/** The wildcard pins take the type of the set wired in again. */
	void PostReconstructNode() override;

	void AllocateDefaultPins() override;
	[[nodiscard]] FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	[[nodiscard]] FText GetTooltipText() const override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;

	/** A renamed value shows on its pin. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

private:
	static const FName SetPinName;
	static const FName BreakPinName;
	static const FName ValuePinName;
	static const FName CompletedPinName;

	/** The set and value pins take the type of the set wired in; with nothing wired they are wildcards again. */
	void RefreshWildcardPins();

	/** The label of the value pin. */
	FString ValueName;
};
