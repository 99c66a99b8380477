#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * To Text: converts a number, bool, enum, string, name or one of a few basic structures to text. Its Value input is a
 * wildcard that takes the type wired into it; the compile turns the node into the matching conversion.
 */
class UK2Node_GenericToText : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GenericToText, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GenericToText() = default;

	// Private, as the engine declares them: the node is used through its base classes.
private:
	void AllocateDefaultPins() override;
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	void NodeConnectionListChanged() override;
	/** The Value input takes only the types a conversion exists for. */
	bool IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const override;
	void PostReconstructNode() override;
	bool IsNodePure() const override { return true; }

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

	/** The Value input takes the type of its link, or is a wildcard again with none. */
	void SynchronizeArgumentPinType();
};
