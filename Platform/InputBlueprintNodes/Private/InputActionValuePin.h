#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"

namespace UE::InputBlueprintNodes
{
	/** The type of an action's value: bool, double, Vector2D or Vector by the action's ValueType; double when unknown. */
	FEdGraphPinType GetActionValuePinType(const UObject* InputAction);
}
