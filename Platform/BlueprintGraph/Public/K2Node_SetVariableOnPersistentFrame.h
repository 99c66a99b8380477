#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Set on Persistent Frame: writes values into the event graph's persistent frame. The compiler makes it with one
 * input per variable; placed or pasted it has only its execution pins, and no menu offers it.
 */
class BLUEPRINTGRAPH_API UK2Node_SetVariableOnPersistentFrame : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SetVariableOnPersistentFrame, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_SetVariableOnPersistentFrame() = default;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
