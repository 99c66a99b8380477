/*
 * Registers the comment node's class and exposes its MaterialExpressionComment member to
 * reflection as a native property.
 */
#include "MaterialGraph/MaterialGraphNode_Comment.h"
#include "Materials/MaterialExpression.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode_Comment, UEdGraphNode_Comment, {
	AddNativeProperty(Class, TEXT("MaterialExpressionComment"), &UMaterialGraphNode_Comment::MaterialExpressionComment);
})
