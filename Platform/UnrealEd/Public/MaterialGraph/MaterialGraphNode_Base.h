#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

/** Base of the nodes of a material graph: pins in order, inputs and outputs counted apart. */
class UMaterialGraphNode_Base : public UEdGraphNode
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode_Base, UEdGraphNode, CLASS_Abstract | CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphNode_Base() = default;

	/** Makes the node's input pins. */
	virtual void CreateInputPins() {}
	/** Makes the node's output pins. */
	virtual void CreateOutputPins() {}

	/** The InputIndex-th input pin, or null. */
	UNREALED_API UEdGraphPin* GetInputPin(int32 InputIndex) const;
	/** The OutputIndex-th output pin, or null. */
	UNREALED_API UEdGraphPin* GetOutputPin(int32 OutputIndex) const;
	/** The place of a pin among the node's pins of its direction, or INDEX_NONE. */
	UNREALED_API int32 GetPinIndexInDirection(const UEdGraphPin* Pin) const;
	/** The input pins, then the output pins. */
	void AllocateDefaultPins() override;
	/** Makes the pins again from the expression, keeping links and defaults of pins that remain. */
	void ReconstructNode() override;
	/** Material nodes belong in graphs whose schema is the material graph schema. */
	bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const override;
};
