#pragma once

#include "CoreMinimal.h"
#include "K2Node_EnumEquality.h"

/** Not Equal (Enum): whether "A" and "B" hold different enumerators. */
class UK2Node_EnumInequality : public UK2Node_EnumEquality
{
	DECLARE_CLASS_INTRINSIC(UK2Node_EnumInequality, UK2Node_EnumEquality, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_EnumInequality() = default;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
};
