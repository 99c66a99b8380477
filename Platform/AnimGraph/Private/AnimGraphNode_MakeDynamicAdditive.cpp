/*
 * Registers an editor graph node that wraps an editable Node for making an additive pose from two
 * poses, files it with the blends, and gives it a tooltip and one fixed title.
 */
#include "AnimGraphNode_MakeDynamicAdditive.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_MakeDynamicAdditive, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_MakeDynamicAdditive::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

FText UAnimGraphNode_MakeDynamicAdditive::GetTooltipText() const
{
	return FText::FromString(TEXT("Create a dynamic additive pose (additive pose - base pose)"));
}

FText UAnimGraphNode_MakeDynamicAdditive::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Make Dynamic Additive"));
}
