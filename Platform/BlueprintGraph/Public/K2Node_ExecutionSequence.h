#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Sequence: runs its outputs "then_0", "then_1", ... in order. */
class BLUEPRINTGRAPH_API UK2Node_ExecutionSequence : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ExecutionSequence, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_ExecutionSequence() = default;

	/** Adds the next output pin. */
	void AddInputPin();
	int32 GetNumberOfOutputs() const;
	/** The name of the output at Index ("then_0"). */
	virtual FName GetPinNameGivenIndex(int32 Index) const;

	void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	FText GetKeywords() const override;
	FText GetTooltipText() const override;
};
