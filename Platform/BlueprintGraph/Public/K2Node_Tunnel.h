#pragma once

#include "CoreMinimal.h"
#include "K2Node_EditablePinBase.h"

/** The entry ("Inputs", outputs only) or exit ("Outputs", inputs only) of a macro or collapsed graph. */
class UK2Node_Tunnel : public UK2Node_EditablePinBase
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Tunnel, UK2Node_EditablePinBase, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Tunnel() = default;

	bool bCanHaveInputs = false;
	bool bCanHaveOutputs = false;
	/** A macro's category, tooltip and keywords, kept on its entry tunnel. */
	FKismetUserDeclaredFunctionMetadata MetaData;

	EEdGraphPinDirection GetUserPinDirection() const override { return bCanHaveOutputs ? EGPD_Output : EGPD_Input; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
