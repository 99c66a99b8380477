#pragma once

#include "CoreMinimal.h"
#include "K2Node_MakeContainer.h"

/** Make Array: inputs "[0]", "[1]", ... into the "Array" output; wildcards until something typed is wired or set. */
class UK2Node_MakeArray : public UK2Node_MakeContainer
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeArray, UK2Node_MakeContainer, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_MakeArray();

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;
	FName GetOutputPinName() const override;
};
