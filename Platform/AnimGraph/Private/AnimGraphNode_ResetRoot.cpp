/*
 * Skeletal control node that resets the root transform while the children keep their
 * component-space transforms. The title is the controller description for each title type, because
 * there is no chosen bone to name in it.
 */
#include "AnimGraphNode_ResetRoot.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ResetRoot, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ResetRoot::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_ResetRoot::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return GetControllerDescription();
}

FText UAnimGraphNode_ResetRoot::GetTooltipText() const
{
	return FText::FromString(TEXT("Reset Root Transform, but maintain Children Transforms in Component Space."));
}

FText UAnimGraphNode_ResetRoot::GetControllerDescription() const
{
	return FText::FromString(TEXT("Reset Root Transform"));
}
