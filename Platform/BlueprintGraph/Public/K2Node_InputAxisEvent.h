#pragma once

#include "CoreMinimal.h"
#include "K2Node_Event.h"

/** Axis mapping event: runs every frame with the value of the project's axis mapping InputAxisName. */
class UK2Node_InputAxisEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputAxisEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_InputAxisEvent();

	FName InputAxisName;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	bool bOverrideParentBinding = true;

	/** Sets the mapping and the name of the function the event becomes. */
	BLUEPRINTGRAPH_API void Initialize(const FName AxisName);

	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
};
