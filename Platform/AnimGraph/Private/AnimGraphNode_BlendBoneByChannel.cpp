/*
 * Registers an animation graph node whose settings live in BlendNode, editable under the Settings
 * category, and gives it fixed texts. The title ignores the requested title type, so the menu and
 * the placed node read alike.
 */
#include "AnimGraphNode_BlendBoneByChannel.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendBoneByChannel, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("BlendNode"), &UAnimGraphNode_BlendBoneByChannel::BlendNode, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

FText UAnimGraphNode_BlendBoneByChannel::GetTooltipText() const
{
	return FText::FromString(TEXT("Blend bones by channel from two poses together."));
}

FText UAnimGraphNode_BlendBoneByChannel::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Blend Bone By Channel"));
}
