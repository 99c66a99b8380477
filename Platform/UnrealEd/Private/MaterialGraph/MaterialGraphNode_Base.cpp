/*
 * Gives material graph nodes their shared pin handling: building pins, rebuilding them while
 * carrying over their stored data, and translating between a pin and its position among the pins
 * of its own direction. CreateInputPins and CreateOutputPins supply the pins, and the lookups
 * depend on the order in which Pins holds them.
 */
#include "MaterialGraph/MaterialGraphNode_Base.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode_Base, UEdGraphNode, {})

namespace
{
	UEdGraphPin* NthPinOfDirection(const TArray<UEdGraphPin*>& Pins, EEdGraphPinDirection Direction, int32 Index)
	{
		for (UEdGraphPin* Pin : Pins)
		{
			// The && lowers Index only on pins of the wanted direction. With pins input, output,
			// input and Index 1, the first input lowers it to 0 and the second is returned.
			if (Pin->Direction == Direction && Index-- == 0)
			{
				return Pin;
			}
		}
		return nullptr;
	}
}

void UMaterialGraphNode_Base::AllocateDefaultPins()
{
	check(Pins.Num() == 0);
	CreateInputPins();
	CreateOutputPins();
}

void UMaterialGraphNode_Base::ReconstructNode()
{
	Modify();
	// Moved aside first, because AllocateDefaultPins asserts that Pins is empty.
	TArray<UEdGraphPin*> OldPins = MoveTemp(Pins);
	Pins.Reset();
	AllocateDefaultPins();
	for (UEdGraphPin* OldPin : OldPins)
	{
		if (UEdGraphPin* NewPin = FindPin(OldPin->PinName, OldPin->Direction))
		{
			NewPin->MovePersistentDataFromOldPin(*OldPin);
		}
		// Unlinked even when no new pin matches, so that no neighbour keeps a link to a discarded
		// pin.
		OldPin->BreakAllPinLinks();
		OldPin->MarkAsGarbage();
	}
}

bool UMaterialGraphNode_Base::CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const
{
	return DesiredSchema && DesiredSchema->IsA<UMaterialGraphSchema>();
}

UEdGraphPin* UMaterialGraphNode_Base::GetInputPin(int32 InputIndex) const
{
	return NthPinOfDirection(Pins, EGPD_Input, InputIndex);
}

UEdGraphPin* UMaterialGraphNode_Base::GetOutputPin(int32 OutputIndex) const
{
	return NthPinOfDirection(Pins, EGPD_Output, OutputIndex);
}

int32 UMaterialGraphNode_Base::GetPinIndexInDirection(const UEdGraphPin* Pin) const
{
	int32 Index = 0;
	for (const UEdGraphPin* Candidate : Pins)
	{
		if (Candidate == Pin)
		{
			return Index;
		}
		// The comparison adds 1 or 0, which makes the result the index that GetInputPin or
		// GetOutputPin takes. Pin must not be null.
		Index += Candidate->Direction == Pin->Direction;
	}
	return INDEX_NONE;
}
