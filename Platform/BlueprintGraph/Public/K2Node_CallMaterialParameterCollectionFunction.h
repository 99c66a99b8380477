#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

/**
 * A call of a material parameter collection function of the material library (Set/Get Scalar/Vector Parameter
 * Value): the editor offers the collection's parameter names for "ParameterName".
 */
class UK2Node_CallMaterialParameterCollectionFunction : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CallMaterialParameterCollectionFunction, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_CallMaterialParameterCollectionFunction() = default;
};
