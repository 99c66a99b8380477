#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

/**
 * Call to the parent class's version of an overridden function or event ("Parent: BeginPlay"). The target is
 * always the object itself, so the self pin is hidden; the editor adds it from an override's context menu.
 */
class UK2Node_CallParentFunction : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CallParentFunction, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CallParentFunction() = default;

	/** Calls Function of the class that declares it (the parent), not the Blueprint's own override. */
	void SetFromFunction(const UFunction* Function) override;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
