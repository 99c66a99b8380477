/*
 * Registers this call-function node class with reflection, adding no properties.
 */
#include "K2Node_CallMaterialParameterCollectionFunction.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CallMaterialParameterCollectionFunction, UK2Node_CallFunction, {})
