/*
 * Animation graph node that outputs a pose snapshot in local space; it exposes the runtime Node
 * struct for editing and gives the editor a fixed title, tooltip and menu category.
 */
#include "AnimGraphNode_PoseSnapshot.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_PoseSnapshot, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_PoseSnapshot::Node, CPF_Edit);
})

FText UAnimGraphNode_PoseSnapshot::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns local space pose snapshot."));
}

FText UAnimGraphNode_PoseSnapshot::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Pose Snapshot"));
}

FText UAnimGraphNode_PoseSnapshot::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Poses"));
}
