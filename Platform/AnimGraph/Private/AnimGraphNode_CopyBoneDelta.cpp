/*
 * Registers the node that copies or accumulates a bone's offset from its reference pose, in
 * contrast to the absolute copy of the Copy Bone node. Titles go through the same shared helper as
 * for that node.
 */
#include "AnimGraphNode_CopyBoneDelta.h"
#include "BoneControlNodeTitle.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CopyBoneDelta, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_CopyBoneDelta::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_CopyBoneDelta::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MakeSourceTargetBoneNodeTitle(TitleType, GetControllerDescription(), Node.SourceBone.BoneName, Node.TargetBone.BoneName);
}

FText UAnimGraphNode_CopyBoneDelta::GetTooltipText() const
{
	return FText::FromString(TEXT("This node accumulates or copies the transform of the source bone relative to it's ref pose position. Whereas the copy bone node will copy the absolute position"));
}

FText UAnimGraphNode_CopyBoneDelta::GetControllerDescription() const
{
	// GetNodeTitle passes this text on, so the wording stays the same in both places.
	return FText::FromString(TEXT("Copy Bone Delta"));
}
