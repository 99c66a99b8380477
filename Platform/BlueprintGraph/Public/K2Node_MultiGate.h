#pragma once

#include "CoreMinimal.h"
#include "K2Node_ExecutionSequence.h"

/**
 * MultiGate: each run goes out through the next of "Out 0", "Out 1", ... (or a random one), until "Reset".
 * Graphs saved by earlier builds of this editor name the outputs "Out_0", "Out_1", ...: they load and paste under
 * the current names, links kept.
 */
class UK2Node_MultiGate : public UK2Node_ExecutionSequence
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MultiGate, UK2Node_ExecutionSequence, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_MultiGate() = default;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FName GetPinNameGivenIndex(int32 Index) const override;
	BLUEPRINTGRAPH_API ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const override;
	BLUEPRINTGRAPH_API void PostLoad() override;

private:
	/** Reset, IsRandom, Loop and StartIndex, after the outputs. */
	void CreateControlPins();
};
