#pragma once

#include "CoreMinimal.h"
#include "K2Node_ConstructObjectFromClass.h"

/** Construct Object from Class: a new object of the chosen class, inside its outer; the class's "Expose on Spawn" variables become inputs. */
class BLUEPRINTGRAPH_API UK2Node_GenericCreateObject : public UK2Node_ConstructObjectFromClass
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GenericCreateObject, UK2Node_ConstructObjectFromClass, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_GenericCreateObject() = default;

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	FText GetMenuCategory() const override;

private:
	/** The object is made inside its outer: the node never takes a world context. */
	bool UseWorldContext() const override { return false; }
	/** Checked of every such node, run or not: it needs a class to construct. */
	void EarlyValidation(FCompilerResultsLog& MessageLog) const override;
	bool UseOuter() const override { return true; }
};
