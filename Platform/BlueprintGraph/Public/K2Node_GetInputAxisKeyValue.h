#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "K2Node_CallFunction.h"

/** Get <axis key>: a pure call of the actor's GetInputAxisKeyValue for one analog key, which the node holds. */
class UK2Node_GetInputAxisKeyValue : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetInputAxisKeyValue, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetInputAxisKeyValue() = default;

	BLUEPRINTGRAPH_API static const FName InputAxisKeyPinName;

	FKey InputAxisKey;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;

	/** Sets the key and points the call at the actor's function. */
	void Initialize(const FKey AxisKey);

	/** The key pin is hidden and follows InputAxisKey. */
	void AllocateDefaultPins() override;
	/**
	 * The node's key decides the key pin's value: pasted text sets the property and the pin's value in either
	 * order, and the old pin's value must not override a key set since.
	 */
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
