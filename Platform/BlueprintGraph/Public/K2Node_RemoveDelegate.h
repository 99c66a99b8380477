#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseMCDelegate.h"

/** Unbind Event from: removes the event on "Delegate" from the target's delegate. */
class UK2Node_RemoveDelegate : public UK2Node_BaseMCDelegate
{
	DECLARE_CLASS_INTRINSIC(UK2Node_RemoveDelegate, UK2Node_BaseMCDelegate, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_RemoveDelegate() = default;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
