#pragma once

#include "CoreMinimal.h"
#include "K2Node_ExecutionSequence.h"

/** MultiGate: each run goes out through the next of "Out_0", "Out_1", ... (or a random one), until "Reset". */
class BLUEPRINTGRAPH_API UK2Node_MultiGate : public UK2Node_ExecutionSequence
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MultiGate, UK2Node_ExecutionSequence, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MultiGate() = default;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FName GetPinNameGivenIndex(int32 Index) const override;
};
