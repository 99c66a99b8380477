/*
 * Gives a graph a pure value node that keeps no state of its own, only pins and menu wording.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** A reference to the object running the graph ("self"). */
class UK2Node_Self : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Self, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Self() = default;

	/* Being pure, it takes no exec wire and is evaluated for the nodes that read it. */
	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	FText GetTooltipText() const override;
};
