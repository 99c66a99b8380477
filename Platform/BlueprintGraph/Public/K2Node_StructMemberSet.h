#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node_StructOperation.h"

/** Set members in <variable>: writes the shown members of the structure variable VariableReference names. */
class UK2Node_StructMemberSet : public UK2Node_StructOperation
{
	DECLARE_CLASS_INTRINSIC(UK2Node_StructMemberSet, UK2Node_StructOperation, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_StructMemberSet() = default;

	/** The structure variable whose members the node writes. */
	FMemberReference VariableReference;

	bool IsNodePure() const override { return false; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
