#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseMCDelegate.h"

/** Bind Event to: adds the event on "Delegate" to the target's delegate. */
class UK2Node_AddDelegate : public UK2Node_BaseMCDelegate
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AddDelegate, UK2Node_BaseMCDelegate, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_AddDelegate() = default;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
