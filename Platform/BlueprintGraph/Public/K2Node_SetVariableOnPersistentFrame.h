#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Set on Persistent Frame: writes values into the event graph's persistent frame. The compiler makes it with one
 * input per variable; placed or pasted it has only its execution pins, and no menu offers it.
 */
class UK2Node_SetVariableOnPersistentFrame : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SetVariableOnPersistentFrame, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_SetVariableOnPersistentFrame() = default;

	void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
