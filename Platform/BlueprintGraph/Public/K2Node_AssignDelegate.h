#pragma once

#include "CoreMinimal.h"
#include "K2Node_AddDelegate.h"

/**
 * Assign: a Bind Event to node that its menu entry places together with a custom event matching the delegate,
 * wired to "Delegate".
 */
class UK2Node_AssignDelegate : public UK2Node_AddDelegate
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AssignDelegate, UK2Node_AddDelegate, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_AssignDelegate() = default;

	/** "Assign <Delegate>" in menus; on the graph the node reads as the Bind Event to node it is. */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Places a custom event matching the delegate below and to the left, wired to "Delegate", unless it is wired already. */
	void PostPlacedNewNode() override;
};
