#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "K2Node_StructOperation.h"

/** Set members in <variable>: writes the shown members of the structure variable VariableReference names. */
class UK2Node_StructMemberSet : public UK2Node_StructOperation
{
	DECLARE_CLASS_INTRINSIC(UK2Node_StructMemberSet, UK2Node_StructOperation, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_StructMemberSet() = default;

	/** One record per member the node kind lists; a member whose record has bShowPin off gets no pin. */
	TArray<FOptionalPinFromProperty> ShowPinForProperties;

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;

	bool IsNodePure() const override { return false; }
};
