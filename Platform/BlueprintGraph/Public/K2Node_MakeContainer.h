#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Base of Make Array, Make Set and Make Map: NumInputs inputs (pairs of them for a map) into one container output. The output
 * holds the type; the inputs follow it, and it follows the first typed link or value the node is given.
 */
class BLUEPRINTGRAPH_API UK2Node_MakeContainer : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeContainer, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MakeContainer() = default;

	/** The number of inputs (of key and value pairs, for a map). */
	int32 NumInputs = 1;

	UEdGraphPin* GetOutputPin() const;
	/** The name of the container output; each kind of node gives its own. */
	virtual FName GetOutputPinName() const { return NAME_None; }
	/** The name of the input at that index among the node's inputs: "[0]", "[1]", ... */
	virtual FName GetPinName(int32 PinIndex) const;
	/** The inputs that take the output's type (all of them here) and those that take a map's value type. */
	virtual void GetKeyAndValuePins(TArray<UEdGraphPin*>& KeyPins, TArray<UEdGraphPin*>& ValuePins) const;

	void AllocateDefaultPins() override;
	/** The output takes the type of its link, else that of the first input wired or given a value, else it is a wildcard. */
	void PostReconstructNode() override;
	bool IsNodePure() const override { return true; }
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** A pasted or loaded node keeps the output's type it had, wired or not. */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	/** An input takes one element: neither a container nor an execution wire. */
	bool IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const override;

	/** One more input, of the output's element type and with that type's default. */
	virtual void AddInputPin();

protected:
	/** Gives the inputs the output's element types (their defaults too), dropping links the new types refuse. */
	void PropagatePinType();

	EPinContainerType ContainerType = EPinContainerType::None;
};
