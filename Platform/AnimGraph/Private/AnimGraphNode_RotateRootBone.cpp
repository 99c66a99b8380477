/*
 * Animation graph node that rotates the root bone; the runtime Node struct holds the settings,
 * while the class supplies a fixed title, a tooltip with the same words and a menu category.
 */
#include "AnimGraphNode_RotateRootBone.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_RotateRootBone, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_RotateRootBone::Node, CPF_Edit);
})

FText UAnimGraphNode_RotateRootBone::GetTooltipText() const
{
	return FText::FromString(TEXT("Rotate Root Bone"));
}

FText UAnimGraphNode_RotateRootBone::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Rotate Root Bone"));
}

FText UAnimGraphNode_RotateRootBone::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Misc."));
}
