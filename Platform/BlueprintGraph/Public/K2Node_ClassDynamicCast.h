#pragma once

#include "CoreMinimal.h"
#include "K2Node_DynamicCast.h"

/** Cast To <Class> Class: the class on the "Class" input as a subclass of TargetType, continuing through "then" or "CastFailed". */
class BLUEPRINTGRAPH_API UK2Node_ClassDynamicCast : public UK2Node_DynamicCast
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ClassDynamicCast, UK2Node_DynamicCast, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_ClassDynamicCast() = default;

	static const FName ClassToCastPinName;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
