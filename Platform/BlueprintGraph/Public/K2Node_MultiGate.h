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

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetKeywords() const override;
	ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const override;
	void PostLoad() override;

private:
	FName GetPinNameGivenIndex(int32 Index) const override;
	/** Reset, IsRandom, Loop and StartIndex, after the outputs. */
	void CreateControlPins();
};
