#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

/**
 * An interface message: calls an interface function on any object; objects that do not implement the
 * interface ignore it. Its target takes any object. A message always runs on an exec wire, even of a pure function:
 * it is sent at a point of the flow.
 */
class UK2Node_Message : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Message, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Message() = default;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool IsNodePure() const override { return false; }
};
