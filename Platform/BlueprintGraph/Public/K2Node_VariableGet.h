#pragma once

#include "CoreMinimal.h"
#include "K2Node_Variable.h"
#include "UObject/IntrinsicReflection.h"

/** What a variable getter is: pure, or run in the exec chain and branching on the value's validity or truth. */
enum class EGetNodeVariation
{
	Pure,
	ValidatedObject,
	Branch,
};

DECLARE_INTRINSIC_ENUM(EGetNodeVariation, BLUEPRINTGRAPH_API)

/**
 * Reads a variable: one output named after it. A getter of an object, class or Boolean variable may run in the exec
 * chain instead ("Convert to Validated Get" / "Convert to Branch" in the editor), with Is Valid / Is Not Valid or
 * True / False exec outputs.
 */
class BLUEPRINTGRAPH_API UK2Node_VariableGet : public UK2Node_Variable
{
	DECLARE_CLASS_INTRINSIC(UK2Node_VariableGet, UK2Node_Variable, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_VariableGet() = default;

	bool IsNodePure() const override { return CurrentVariation == EGetNodeVariation::Pure; }
	void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;

private:
	/**
	 * The exec pins of an impure getter. The variation follows the value's type (an array or a struct getter is
	 * pure whatever was stored), read from the property, else from the old value pin (a node pasted where the
	 * variable is missing); graphs without impure functions (anim graphs) keep every getter pure.
	 */
	void CreateImpurePins(TArray<UEdGraphPin*>* InOldPinsPtr);

	EGetNodeVariation CurrentVariation = EGetNodeVariation::Pure;
};
