#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node_StructOperation.h"

/** Get members in <variable>: an output per shown member of the structure variable VariableReference names. */
class UK2Node_StructMemberGet : public UK2Node_StructOperation
{
	DECLARE_CLASS_INTRINSIC(UK2Node_StructMemberGet, UK2Node_StructOperation, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_StructMemberGet() = default;

	/** The structure variable whose members the node reads. */
	FMemberReference VariableReference;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
