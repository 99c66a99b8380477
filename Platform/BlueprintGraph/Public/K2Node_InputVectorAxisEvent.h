#pragma once

#include "CoreMinimal.h"
#include "K2Node_InputAxisKeyEvent.h"

/** Vector axis event: the value of a two- or three-axis key ("Mouse2D", thumbsticks, "Tilt") as a vector. */
class UK2Node_InputVectorAxisEvent : public UK2Node_InputAxisKeyEvent
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputVectorAxisEvent, UK2Node_InputAxisKeyEvent, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_InputVectorAxisEvent();

protected:
	bool IsOfferedKey(const FKey& Key) const override { return Key.IsBindableInBlueprints() && Key.IsAnalog() && !Key.IsAxis1D(); }
};
