#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

/** Get <axis name>: a pure call of the actor's GetInputAxisValue for one axis mapping of the project, which the node names. */
class UK2Node_GetInputAxisValue : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetInputAxisValue, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetInputAxisValue() = default;

	FName InputAxisName;
	/** Prevents actors with lower priority from handling this input. */
	bool bConsumeInput = true;
	/** Whether the binding gathers input even while the game is paused. */
	bool bExecuteWhenPaused = false;

	/** The hidden axis-name pin holds InputAxisName. */
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;

	/** Names the axis mapping and points the call at the actor's function. */
	void Initialize(const FName AxisName);
};
