#pragma once

#include "CoreMinimal.h"
#include "K2Node_Event.h"

/** Axis mapping event: runs every frame with the value of the project's axis mapping InputAxisName. */
class BLUEPRINTGRAPH_API UK2Node_InputAxisEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputAxisEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_InputAxisEvent();

	FName InputAxisName;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	bool bOverrideParentBinding = true;

	/** Sets the mapping and the name of the function the event becomes. */
	void Initialize(const FName AxisName);

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;
};
