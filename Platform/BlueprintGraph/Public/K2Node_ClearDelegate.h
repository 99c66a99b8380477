/*
 * Leaves pin allocation to the multicast delegate base, so the node has just execution and target
 * pins, and takes no event to unbind.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseMCDelegate.h"

/** Unbind all Events from: empties the target's delegate. */
class UK2Node_ClearDelegate : public UK2Node_BaseMCDelegate
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ClearDelegate, UK2Node_BaseMCDelegate, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_ClearDelegate() = default;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
