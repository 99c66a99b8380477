#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Sequence: runs its outputs "then_0", "then_1", ... in order. */
class UK2Node_ExecutionSequence : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ExecutionSequence, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_ExecutionSequence() = default;

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	FText GetKeywords() const override;

	/** Adds an output pin under the first free name. */
	virtual void AddInputPin();
	/** The first output name no pin has yet. */
	FName GetUniquePinName();

private:
	/** The name of the output at Index ("then_0"). */
	virtual FName GetPinNameGivenIndex(int32 Index) const;
};
