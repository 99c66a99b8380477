#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

/**
 * A call of an array library function (Add, Get, Length, Contains, ...): the array parameters ("ArrayParm") and
 * the parameters of its element type ("ArrayTypeDependentParams") are wildcards that take the element type of
 * what is wired to any of them.
 */
class UK2Node_CallArrayFunction : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CallArrayFunction, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CallArrayFunction() = default;

	/** The pins of the function's array parameters. */
	BLUEPRINTGRAPH_API TArray<UEdGraphPin*> GetArrayPins() const;
	/** The array pins and the pins whose type follows the arrays' element type. */
	TArray<UEdGraphPin*> GetArrayTypeDependentPins() const;

	/** Whether the parameter is one of the function's arrays ("ArrayParm"): its pin is an array of any type. */
	BLUEPRINTGRAPH_API static bool IsWildcardProperty(const UFunction* InArrayFunction, const FProperty* InProperty);

	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;

private:
	void PropagateArrayTypeInfo();
	TArray<UEdGraphPin*> FindPinsListedIn(const TCHAR* MetaKey) const;
};
