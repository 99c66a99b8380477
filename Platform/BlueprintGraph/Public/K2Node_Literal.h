#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** A reference to one object (a level's actor, in a level Blueprint), on its one output, named after the object as the node is titled. */
class UK2Node_Literal : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Literal, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Literal() = default;

private:
	TObjectPtr<UObject> ObjectRef;

public:
	UObject* GetObjectRef() const { return ObjectRef.Get(); }
	/** Refers to the object: the output becomes of its class, and is named and labelled as the node is titled. */
	BLUEPRINTGRAPH_API void SetObjectRef(UObject* NewValue);
	/** The node's one pin, whatever it is named. */
	BLUEPRINTGRAPH_API UEdGraphPin* GetValuePin() const { return Pins.Num() > 0 ? Pins[0] : nullptr; }

	bool IsNodePure() const override { return true; }
	/** The value pin shows no name: the title names the object. */
	bool ShouldOverridePinNames() const override { return true; }
	void AllocateDefaultPins() override;
	/** Without an object, a wired output takes the most derived class of what it feeds. */
	void PostReconstructNode() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
