#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "K2Node_Event.h"

/** Axis key event: runs every frame with the value of one analog key ("AxisValue"). */
class BLUEPRINTGRAPH_API UK2Node_InputAxisKeyEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InputAxisKeyEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_InputAxisKeyEvent();

	FKey AxisKey;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	bool bOverrideParentBinding = true;

	/** Sets the key and the name of the function the event becomes. */
	void Initialize(const FKey InAxisKey);

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

protected:
	/** The keys offered in the menu. */
	virtual bool IsOfferedKey(const FKey& Key) const { return Key.IsBindableInBlueprints() && Key.IsAxis1D(); }
};
