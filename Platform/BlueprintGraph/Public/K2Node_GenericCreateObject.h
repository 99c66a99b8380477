#pragma once

#include "CoreMinimal.h"
#include "K2Node_ConstructObjectFromClass.h"

/** Construct Object from Class: a new object of the chosen class, inside "Outer"; the class's "Expose on Spawn" variables become inputs. */
class BLUEPRINTGRAPH_API UK2Node_GenericCreateObject : public UK2Node_ConstructObjectFromClass
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GenericCreateObject, UK2Node_ConstructObjectFromClass, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_GenericCreateObject() = default;

	static const FName OuterPinName;

	UEdGraphPin* GetOuterPin() const { return FindPin(OuterPinName, EGPD_Input); }

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	FText GetMenuCategory() const override;
};
