#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** A reference to one object (a level's actor, in a level Blueprint), on its "Value" output; titled with the object's name. */
class UK2Node_Literal : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Literal, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Literal() = default;

private:
	TObjectPtr<UObject> ObjectRef;

public:
	BLUEPRINTGRAPH_API static const FName ValuePinName;

	UObject* GetObjectRef() const { return ObjectRef.Get(); }
	/** Refers to the object; the output becomes of its class. */
	BLUEPRINTGRAPH_API void SetObjectRef(UObject* NewValue);
	BLUEPRINTGRAPH_API UEdGraphPin* GetValuePin() const { return FindPin(ValuePinName, EGPD_Output); }

	bool IsNodePure() const override { return true; }
	/** The value pin shows no name: the title names the object. */
	bool ShouldOverridePinNames() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
