#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Sequence: runs its outputs "then_0", "then_1", ... in order. */
class UK2Node_ExecutionSequence : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ExecutionSequence, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_ExecutionSequence() = default;

	/** Adds an output pin under the first free name. */
	BLUEPRINTGRAPH_API void AddInputPin();
	/** The first output name no pin has yet. */
	FName GetUniquePinName();
	BLUEPRINTGRAPH_API int32 GetNumberOfOutputs() const;
	/** The name of the output at Index ("then_0"). */
	BLUEPRINTGRAPH_API virtual FName GetPinNameGivenIndex(int32 Index) const;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
};
