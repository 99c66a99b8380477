#pragma once

#include "CoreMinimal.h"
#include "K2Node_DynamicCast.h"

/** Cast To <Class> Class: the class on the "Class" input as a subclass of TargetType, continuing through "then" or "CastFailed". */
class UK2Node_ClassDynamicCast : public UK2Node_DynamicCast
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ClassDynamicCast, UK2Node_DynamicCast, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_ClassDynamicCast() = default;

	BLUEPRINTGRAPH_API static const FName ClassToCastPinName;

	void AllocateDefaultPins() override;
	/** The class input keeps its type whatever is wired into it. */
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override { UK2Node::NotifyPinConnectionListChanged(Pin); }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
