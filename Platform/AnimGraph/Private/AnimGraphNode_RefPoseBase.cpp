/*
 * Registers the reference pose node class with its editable Node property.
 */
#include "AnimGraphNode_RefPoseBase.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_RefPoseBase, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_RefPoseBase::Node, CPF_Edit);
})
