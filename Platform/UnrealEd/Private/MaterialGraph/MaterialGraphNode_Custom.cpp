/*
 * Registers the custom node's class with reflection, adding no properties.
 */
#include "MaterialGraph/MaterialGraphNode_Custom.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode_Custom, UMaterialGraphNode, {})
