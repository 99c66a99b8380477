#pragma once

#include "CoreMinimal.h"
#include "K2Node_ConstructObjectFromClass.h"

/** Construct Object from Class: a new object of the chosen class, inside its outer; the class's "Expose on Spawn" variables become inputs. */
class UK2Node_GenericCreateObject : public UK2Node_ConstructObjectFromClass
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GenericCreateObject, UK2Node_ConstructObjectFromClass, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GenericCreateObject() = default;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
	/** The object is made inside its outer: the node never takes a world context. */
	bool UseWorldContext() const override { return false; }
	/** Checked of every such node, run or not: it needs a class to construct. */
	BLUEPRINTGRAPH_API void EarlyValidation(FCompilerResultsLog& MessageLog) const override;

protected:
	bool UseOuter() const override { return true; }
};
