/*
 * Registers the node that copies transform data from one bone to another and supplies its texts.
 * Its title comes from a shared helper, which gets the title type, the description and both bone
 * names.
 */
#include "AnimGraphNode_CopyBone.h"
#include "BoneControlNodeTitle.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CopyBone, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_CopyBone::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_CopyBone::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MakeSourceTargetBoneNodeTitle(TitleType, GetControllerDescription(), Node.SourceBone.BoneName, Node.TargetBone.BoneName);
}

FText UAnimGraphNode_CopyBone::GetTooltipText() const
{
	return FText::FromString(
		TEXT("The Copy Bone control copies the Transform data or any component of it - i.e. Translation, Rotation, or Scale - from one bone to another."));
}

FText UAnimGraphNode_CopyBone::GetControllerDescription() const
{
	// Also handed to the title helper, so a change here reaches the titles too.
	return FText::FromString(TEXT("Copy Bone"));
}
