#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseMCDelegate.h"

/** Call: calls every event bound to the target's delegate with the values on the parameter inputs. */
class UK2Node_CallDelegate : public UK2Node_BaseMCDelegate
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CallDelegate, UK2Node_BaseMCDelegate, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CallDelegate() = default;

	/** One input per parameter of the signature; false when a parameter's type makes no pin type. */
	bool CreatePinsForFunctionInputs(const UFunction* Function);

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
