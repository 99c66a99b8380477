#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "K2Node_GetInputAxisKeyValue.h"

/** Get <vector axis key>: a pure call of the actor's GetInputVectorAxisValue for a two- or three-axis key. */
class UK2Node_GetInputVectorAxisValue : public UK2Node_GetInputAxisKeyValue
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetInputVectorAxisValue, UK2Node_GetInputAxisKeyValue, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetInputVectorAxisValue() = default;

	FText GetTooltipText() const override;
	/**
	 * The engine's palette offers no vector getter: its loop tests the class default's key, which is never a vector
	 * axis, instead of each key's. The node comes from pasted text or older assets.
	 */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override {}

	/** Sets the key and points the call at the actor's function. */
	void Initialize(const FKey AxisKey);
};
